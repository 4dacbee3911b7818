// When to keep a sound output open: only while something is heard.
//
// An open output costs a thread that wakes for every buffer, silence or not.
// Once nothing has played for the quiet time the output closes, and the next
// sound (or clip to load) opens it again before it plays.
//
// Promises: the output never closes while it sounds, nor sooner than the
// quiet time after the last use(); a use() always finds it open unless it
// cannot open. Not thread-safe: the owner calls it under its own lock.
#pragma once

namespace engine::sdl {

class IdleOutput {
public:
    class Output {
    public:
        virtual ~Output() = default;
        // False when the output cannot open now.
        virtual bool open() = 0;
        virtual void close() = 0;
        // Something plays at this moment.
        virtual bool sounding() const = 0;
    };

    IdleOutput(Output& output, double quietSeconds) : output_(output), quiet_(quietSeconds) {}

    // The output is needed at `now`: opened if it was closed. False when it cannot open.
    bool use(double now);
    // Closes the output once nothing has sounded for the quiet time; answers
    // how many seconds after `now` to look again (infinite while closed).
    double check(double now);
    // Closes at once (the owner ends); a later use() opens again.
    void close();
    bool isOpen() const { return open_; }

private:
    Output& output_;
    double quiet_;
    bool open_ = false;
    double lastHeard_ = 0;  // the last moment of a use() or of a sound seen playing
};

}  // namespace engine::sdl
