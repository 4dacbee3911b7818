// Drives the pointer over a window of any program on an X server and
// measures how soon the window answers: the time from each pointer move to
// the window's next damage (XDamage), while a press drags what is under the
// pointer. The same probe measures the game and its peers, so that their
// figures compare.
//
//   x_probe WINDOW X Y slow MOVES INTERVAL_MS   prints "latency p50 p90 misses" (ms)
//   x_probe WINDOW X Y fast SECONDS INTERVAL_MS prints "moves N"
//   x_probe WINDOW find RRGGBB                  prints "at X Y" (a blob of that colour)
//
// WINDOW is an X window id (decimal or 0x hex); X, Y are window pixels from
// its top-left corner. A move that brings no damage within 250 ms is a miss.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static void sleepFor(double seconds) {
    if (seconds <= 0) return;
    struct timespec t = {(time_t)seconds, (long)((seconds - (double)(time_t)seconds) * 1e9)};
    nanosleep(&t, NULL);
}

static int damageEvent;

// Waits until the window reports damage or `timeout` passes; answers the time of the damage, or -1.
static double waitDamage(Display* d, Damage damage, double timeout) {
    double end = now() + timeout;
    for (;;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == damageEvent + XDamageNotify) {
                double at = now();
                XDamageSubtract(d, damage, None, None);
                return at;
            }
        }
        double left = end - now();
        if (left <= 0) return -1;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(d), &fds);
        struct timeval tv = {(time_t)left, (suseconds_t)((left - (double)(time_t)left) * 1e6)};
        select(ConnectionNumber(d) + 1, &fds, NULL, NULL, &tv);
    }
}

static void drain(Display* d, Damage damage) {
    while (waitDamage(d, damage, 0.05) >= 0) {}
}

static int compare(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

static int find(Display* d, Window w, const char* hex) {
    unsigned long want = strtoul(hex, NULL, 16);
    XWindowAttributes a;
    XGetWindowAttributes(d, w, &a);
    XImage* image = XGetImage(d, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
    if (!image) return 1;
    long sx = 0, sy = 0, n = 0;
    int fx = -1, fy = -1;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if ((XGetPixel(image, x, y) & 0xffffff) != want) continue;
            if (fx < 0) fx = x, fy = y;
            // The first blob only: pixels near the first one found.
            if (abs(x - fx) < 12 && abs(y - fy) < 12) sx += x, sy += y, ++n;
        }
    XDestroyImage(image);
    if (!n) {
        fprintf(stderr, "x_probe: no pixel of colour %s\n", hex);
        return 1;
    }
    printf("at %ld %ld\n", sx / n, sy / n);
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fputs("usage: x_probe WINDOW X Y slow|fast COUNT INTERVAL_MS | x_probe WINDOW find RRGGBB\n", stderr);
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fputs("x_probe: cannot open the display\n", stderr);
        return 1;
    }
    Window w = (Window)strtoul(argv[1], NULL, 0);
    if (strcmp(argv[2], "find") == 0) return find(d, w, argv[3]);
    if (argc < 7) return 2;
    int damageError, ev, er, major, minor;
    if (!XDamageQueryExtension(d, &damageEvent, &damageError) || !XTestQueryExtension(d, &ev, &er, &major, &minor)) {
        fputs("x_probe: the server lacks DAMAGE or XTEST\n", stderr);
        return 1;
    }
    Window child;
    int ox = 0, oy = 0;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &ox, &oy, &child);
    int x = ox + atoi(argv[2]), y = oy + atoi(argv[3]);
    const char* mode = argv[4];
    double count = atof(argv[5]), interval = atof(argv[6]) / 1000.0;
    Damage damage = XDamageCreate(d, w, XDamageReportNonEmpty);

    XTestFakeMotionEvent(d, -1, x, y, 0);
    XFlush(d);
    sleepFor(0.2);
    XTestFakeButtonEvent(d, 1, True, 0);
    XFlush(d);
    sleepFor(0.3);
    drain(d, damage);

    int status = 0;
    if (strcmp(mode, "slow") == 0) {
        int moves = (int)count, misses = 0, got = 0;
        double* latency = calloc((size_t)moves, sizeof(double));
        for (int i = 0; i < moves; ++i) {
            // Back and forth by a few pixels: the dragged thing stays under the pointer.
            int dx = (i % 8 < 4 ? i % 8 : 8 - i % 8) * 3;
            double start = now();
            XTestFakeMotionEvent(d, -1, x + dx + 1, y + dx / 2, 0);
            XFlush(d);
            double at = waitDamage(d, damage, 0.25);
            if (at < 0)
                ++misses;
            else
                latency[got++] = (at - start) * 1000.0;
            drain(d, damage);
            sleepFor(start + interval - now());
        }
        qsort(latency, (size_t)got, sizeof(double), compare);
        if (got)
            printf("latency %.2f %.2f %d\n", latency[got / 2], latency[(got * 9) / 10], misses);
        else
            printf("latency - - %d\n", misses), status = 1;
        free(latency);
    } else {
        int moves = 0;
        double end = now() + count;
        while (now() < end) {
            int dx = (moves % 40 < 20 ? moves % 40 : 40 - moves % 40) * 2;
            XTestFakeMotionEvent(d, -1, x + dx, y + dx / 3, 0);
            XFlush(d);
            ++moves;
            while (XPending(d)) {
                XEvent e;
                XNextEvent(d, &e);
            }
            XDamageSubtract(d, damage, None, None);
            sleepFor(interval);
        }
        printf("moves %d\n", moves);
    }
    XTestFakeButtonEvent(d, 1, False, 0);
    XFlush(d);
    XDamageDestroy(d, damage);
    XCloseDisplay(d);
    return status;
}
