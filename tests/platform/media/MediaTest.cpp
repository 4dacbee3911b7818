// Packaged sprites and atlases through the installed renderer, and audio
// sources over the null device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/backend/null/NullAudioDevice.h"
#include "platform/backend/null/NullRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/media/AudioSource.h"
#include "platform/media/DrawList.h"
#include "platform/media/Media.h"
#include "platform/media/OnDemandTexture.h"
#include "platform/media/PngFiles.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Loads sprites, atlases and sounds from a temporary assets folder and follows them into null
// devices that record what reaches them. The fixture puts its folder, renderer and audio device
// into Media's static settings, which the whole process shares, and takes them out again at the
// end. Some tests install a renderer that asks for pixels, to see what was decoded and when. For
// strip atlases the path runs from the index to an OnDemandTexture, whose real texture is made
// when a DrawList shows it and goes when no list does.
class MediaTest : public ::testing::Test {
public:
    MediaTest() {
        // The process id and the test's name keep tests that run side by side out of each other's
        // files.
        root = fs::temp_directory_path() / ("kindred-media-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root);
        // Read before the root is replaced, so the destructor can put the old one back.
        savedRoot = Media::assetsRoot();
        Media::setAssetsRoot(root.string());
        Media::setRenderer(&renderer);
        Media::setAudioDevice(&audio);
    }
    ~MediaTest() override {
        // Media holds plain pointers to two members of this fixture. The members are destroyed
        // after this body, both devices before the engine, so Media has to let go of them here.
        Media::setRenderer(nullptr);
        Media::setAudioDevice(nullptr);
        Media::setAssetsRoot(savedRoot);
        fs::remove_all(root);
    }
    // A PNG as far as its header goes, which is all the null renderer reads.
    void png(const std::string& rel, int w, int h) {
        // Makes the folders on the way as well, so a nested name such as Cards/deeper/c.png needs
        // no preparation.
        fs::create_directories((root / rel).parent_path());
        std::ofstream out(root / rel, std::ios::binary);
        const unsigned char head[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        out.write(reinterpret_cast<const char*>(head), 16);
        // PNG stores width and then height as four bytes each, highest first: 256 is written as 0,
        // 0, 1, 0.
        for (int v : {w, h}) {
            unsigned char be[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                   static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
            out.write(reinterpret_cast<const char*>(be), 4);
        }
    }
    void text(const std::string& rel, const std::string& content) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << content;
    }

    fs::path root;
    std::string savedRoot;
    Engine engine;
    NullRenderer renderer;
    NullAudioDevice audio;
};

}  // namespace

TEST_F(MediaTest, AtlasSpritesKeepTheirIndexEvenPastABadEntry) {
    // Two cells of 128 fit side by side. The entry at x 200 would end at 328, beyond the width of
    // 256, while plum ends exactly at 256 and is kept.
    png("Atlases/Pack.png", 256, 128);
    text("Atlases/Pack.json", R"({"name": "Pack", "cell": 128, "sprites": [
        {"name": "apple", "x": 0, "y": 0, "w": 128, "h": 128},
        {"name": "outside", "x": 200, "y": 0, "w": 128, "h": 128},
        {"name": "pear"},
        {"name": "plum", "x": 128, "y": 0, "w": 128, "h": 128}]})");
    LogCapture log;
    auto op = Media::loadAtlasAsync("Atlases/Pack");
    // The result is asked for with no frame in between, so result() has to finish the loading
    // itself; isDone() is true after it.
    SpriteAtlasPtr atlas = op->result();
    EXPECT_TRUE(op->isDone());
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->name(), "Pack");
    EXPECT_EQ(atlas->cell(), 128);
    // Skipped entries keep an empty place, so plum stays number 3 and indices stored elsewhere
    // still point at the right sprite.
    ASSERT_EQ(atlas->spriteCount(), 4);
    EXPECT_EQ(atlas->sprite(0)->name, "apple");
    EXPECT_FALSE(atlas->sprite(1)) << "leaves the texture";
    EXPECT_FALSE(atlas->sprite(2)) << "no rectangle";
    EXPECT_EQ(atlas->sprite(3)->region, (PixelRect{128, 0, 128, 128}));
    EXPECT_EQ(atlas->find("plum"), atlas->sprite(3));
    // Names are matched with their case.
    EXPECT_FALSE(atlas->find("Plum"));
    // An index past the end throws, unlike a skipped entry, which answers empty.
    EXPECT_THROW(atlas->sprite(4), std::out_of_range);
    EXPECT_EQ(log.count("sprite atlas Pack: entry 1 skipped"), 1);
    EXPECT_EQ(op->result(), atlas) << "taking the result again gives the same atlas";
}

namespace {

// A renderer that wants pixels, as a window's does, and keeps the ones it gets.
class PixelRenderer : public NullRenderer {
public:
    // Answering true makes Media decode the picture and call createTexture; with false the
    // renderer is given the file.
    bool needsPixels() const override { return true; }
    TexturePtr createTexture(int width, int height, const std::uint8_t* rgba) override {
        // Four bytes a pixel. The sides are widened before they are multiplied, so a large picture
        // cannot overflow int; without pixels the earlier copy stays.
        if (rgba) pixels.assign(rgba, rgba + std::size_t(width) * std::size_t(height) * 4);
        return NullRenderer::createTexture(width, height, rgba);
    }
    std::vector<std::uint8_t> pixels;
};

}  // namespace

TEST_F(MediaTest, AtlasPicturesArriveDecodedAndUndecodableOnesGoToTheRenderer) {
    // A 2 x 1 picture: a red pixel, then a half-transparent blue one.
    const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 128};
    fs::create_directories(root / "Atlases");
    // A complete PNG, unlike those of the fixture's png(), so the decoder can read it.
    std::vector<std::uint8_t> file = pngfiles::rgba(2, 1, rgba);
    std::ofstream(root / "Atlases/Real.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    // The sprite covers only one of the two pixels, yet the texture must hold the whole picture:
    // the width checked below is 2.
    text("Atlases/Real.json", R"({"sprites": [{"name": "red", "x": 0, "y": 0, "w": 1, "h": 1}]})");
    png("Atlases/HeaderOnly.png", 2, 1);
    text("Atlases/HeaderOnly.json", R"({"sprites": [{"name": "red", "x": 0, "y": 0, "w": 1, "h": 1}]})");
    text("Atlases/Broken.png", "not a png");
    text("Atlases/Broken.json", R"({"sprites": []})");

    PixelRenderer pixelRenderer;
    Media::setRenderer(&pixelRenderer);
    SpriteAtlasPtr real = Media::loadAtlas("Atlases/Real");
    ASSERT_TRUE(real);
    // A NullTexture tells its origin by source(): empty when it was made from pixels, the path
    // when the renderer opened the file.
    auto* texture = dynamic_cast<NullTexture*>(real->sprite(0)->texture.get());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->source(), "") << "made from the decoded pixels";
    EXPECT_EQ(texture->width(), 2);
    // The half-transparent blue arrives as 0, 0, 255, 128, so the colour is not multiplied by its
    // alpha.
    EXPECT_EQ(pixelRenderer.pixels, rgba);

    // What the decoder cannot read is left to the renderer, which reads the header or says no.
    SpriteAtlasPtr headerOnly = Media::loadAtlas("Atlases/HeaderOnly");
    ASSERT_TRUE(headerOnly);
    texture = dynamic_cast<NullTexture*>(headerOnly->sprite(0)->texture.get());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->source(), (root / "Atlases/HeaderOnly.png").string());
    // Capturing starts here, so only the broken atlas is counted. Decoder and renderer both refuse
    // its picture, but one error is logged.
    LogCapture log;
    EXPECT_FALSE(Media::loadAtlas("Atlases/Broken"));
    EXPECT_EQ(log.errorCount(), 1);

    // A renderer that needs no pixels gets the file, decodable or not.
    Media::setRenderer(&renderer);
    SpriteAtlasPtr undecoded = Media::loadAtlas("Atlases/Real");
    ASSERT_TRUE(undecoded);
    texture = dynamic_cast<NullTexture*>(undecoded->sprite(0)->texture.get());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->source(), (root / "Atlases/Real.png").string());
}

namespace {

// A picture of w x h pixels all of one colour.
std::vector<std::uint8_t> plain(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> px;
    // Four bytes a pixel with full alpha, row after row, the layout createTexture takes.
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, 255});
    return px;
}

// A renderer that counts the textures it makes.
class CountingRenderer : public NullRenderer {
public:
    bool needsPixels() const override { return true; }
    TexturePtr createTexture(int width, int height, const std::uint8_t* rgba) override {
        // Counts each call, with or without pixels, so a texture made a second time for the same
        // picture shows up.
        ++made;
        if (rgba) last.assign(rgba, rgba + std::size_t(width) * std::size_t(height) * 4);
        return NullRenderer::createTexture(width, height, rgba);
    }
    int made = 0;
    std::vector<std::uint8_t> last;
};

// The index of a strip; a place of 0 leaves the entry's "at" out.
std::string stripIndex(const pngfiles::Strip& strip, int w, const std::vector<int>& heights) {
    // The heights come apart from the strip so that a test can write an index that disagrees with
    // the file. Each entry's y is the sum of the heights before it: 2, 3, 2 gives 0, 2, 5.
    std::string json = R"({"name": "Strip", "cell": 2, "sprites": [)";
    int y = 0;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        json += (i ? "," : "") + std::string(R"({"name": "p)") + std::to_string(i) + R"(", "x": 0, "y": )" +
                std::to_string(y) + R"(, "w": )" + std::to_string(w) + R"(, "h": )" + std::to_string(heights[i]) +
                (strip.at[i] ? R"(, "at": )" + std::to_string(strip.at[i]) : "") + R"(, "bytes": )" +
                std::to_string(strip.bytes[i]) + "}";
        y += heights[i];
    }
    return json + "]}";
}

}  // namespace

TEST_F(MediaTest, StripPicturesAreMadeWhileAFrameShowsThemAndOnlyThen) {
    const std::vector<std::vector<std::uint8_t>> pictures = {plain(2, 2, 255, 0, 0), plain(2, 3, 0, 255, 0),
                                                             plain(2, 2, 0, 0, 255)};
    // Three pictures of width 2, one below the other. The middle one has a height of its own, so a
    // mix-up of entries shows in its size too.
    pngfiles::Strip strip = pngfiles::strip(2, pictures);
    fs::create_directories(root / "Atlases");
    std::ofstream(root / "Atlases/Strip.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(strip.file.data()), std::streamsize(strip.file.size()));
    text("Atlases/Strip.json", stripIndex(strip, 2, {2, 3, 2}));
    std::optional<DecodedPicture> whole = decodePng(strip.file.data(), strip.file.size());
    ASSERT_TRUE(whole) << "a strip is an ordinary PNG as well";
    // The rows of all three together: 2 + 3 + 2.
    EXPECT_EQ(whole->height, 7);

    CountingRenderer counting;
    Media::setRenderer(&counting);
    SpriteAtlasPtr atlas = Media::loadAtlas("Atlases/Strip");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->spriteCount(), 3);
    EXPECT_EQ(counting.made, 0) << "loading reads no picture";
    SpritePtr green = atlas->sprite(1);
    // The region counts from the picture's own texture, so it starts at y 0 although the index
    // places this picture at y 2.
    EXPECT_EQ(green->region, (PixelRect{0, 0, 2, 3}));
    EXPECT_EQ(green->texture->width(), 2);
    EXPECT_EQ(green->texture->height(), 3);
    auto* onDemand = dynamic_cast<OnDemandTexture*>(green->texture.get());
    ASSERT_TRUE(onDemand);

    // The returned list keeps the texture it draws, so the caller decides by holding or dropping
    // the list how long the picture stays resident.
    auto show = [&](const SpritePtr& s) {
        DrawList list;
        list.texture(s->texture, *s->texture, s->region, {0, 0, 10, 10}, Color{});
        return list;
    };
    DrawList frame = show(green);
    ASSERT_EQ(frame.commands().size(), 1u);
    EXPECT_NE(frame.commands()[0].texture, green->texture.get()) << "the frame draws the texture made for it";
    EXPECT_EQ(counting.made, 1);
    // Only the shown picture's pixels were uploaded, not the whole strip.
    EXPECT_EQ(counting.last, pictures[1]);
    EXPECT_TRUE(onDemand->resident());
    DrawList next = show(green);
    EXPECT_EQ(counting.made, 1) << "frames that show one picture share its texture";
    EXPECT_EQ(next.commands()[0].texture, frame.commands()[0].texture);

    // Both lists draw the one texture, so both must let go of it before it can disappear.
    frame.clear();
    next.clear();
    EXPECT_FALSE(onDemand->resident()) << "no frame shows it: the texture is gone";
    DrawList again = show(green);
    // The picture is made anew from the file, with the same pixels as the first time.
    EXPECT_EQ(counting.made, 2);
    EXPECT_EQ(counting.last, pictures[1]);
    // The list is dropped at once; the check below needs only the pixels that were uploaded for
    // it.
    show(atlas->sprite(2));
    EXPECT_EQ(counting.last, pictures[2]);
}

TEST_F(MediaTest, DamagedStripPicturesDrawNothingAndSaySoOnce) {
    const std::vector<std::vector<std::uint8_t>> pictures = {plain(2, 2, 255, 0, 0), plain(2, 2, 0, 255, 0)};
    const pngfiles::Strip good = pngfiles::strip(2, pictures);
    fs::create_directories(root / "Atlases");
    // One way to damage a strip or its index. spoil changes copies of both; skippedAtLoad says
    // whether the entry is already empty after loading or yields a sprite that fails when it is
    // drawn.
    struct Case {
        const char* what;
        std::function<void(pngfiles::Strip&, std::vector<int>& heights)> spoil;
        bool skippedAtLoad;
    };
    // Loading compares places with the file but reads no picture data. So a flipped byte, a wrong
    // height or a place one byte off comes out only at the first drawing, while a place that is
    // missing, inside the header or running past the file's end is caught at once.
    const Case cases[] = {
        {"a flipped byte in the picture's data", [](auto& s, auto&) { s.file[s.at[1] + 7] ^= 0x10; }, false},
        {"a picture taller than its rows", [](auto&, auto& heights) { heights[1] = 1; }, false},
        {"a place off the chunk's start", [](auto& s, auto&) { s.at[1] += 1; }, false},
        {"the file cut after the index was written", [](auto& s, auto&) { s.file.resize(s.at[1] + 4); }, true},
        {"a place inside the header", [](auto& s, auto&) { s.at[1] = 12; }, true},
        {"no place at all", [](auto& s, auto&) { s.at[1] = 0; }, true},
    };
    CountingRenderer counting;
    Media::setRenderer(&counting);
    for (const Case& c : cases) {
        // Starts from the undamaged strip each time, so damage does not add up over the cases.
        pngfiles::Strip strip = good;
        std::vector<int> heights = {2, 2};
        c.spoil(strip, heights);
        std::ofstream(root / "Atlases/Strip.png", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(strip.file.data()), std::streamsize(strip.file.size()));
        text("Atlases/Strip.json", stripIndex(strip, 2, heights));
        LogCapture log;
        SpriteAtlasPtr atlas = Media::loadAtlas("Atlases/Strip");
        // One bad entry does not cost the atlas: it loads in every case, and at most the sprite is
        // empty.
        ASSERT_TRUE(atlas) << c.what;
        SpritePtr sprite = atlas->sprite(1);
        EXPECT_EQ(!sprite, c.skippedAtLoad) << c.what;
        if (!sprite) {
            EXPECT_EQ(log.count("sprite atlas Strip: entry 1 skipped"), 1) << c.what;
            continue;
        }
        // The second frame shows that a failed picture is not reported again: the single error
        // below covers both.
        for (int frame = 0; frame < 2; ++frame) {
            DrawList list;
            list.texture(sprite->texture, *sprite->texture, sprite->region, {0, 0, 10, 10}, Color{});
            EXPECT_TRUE(list.empty()) << c.what;
        }
        EXPECT_EQ(log.errorCount(), 1) << c.what;
        EXPECT_EQ(log.count("picture Strip/p1 cannot be loaded"), 1) << c.what;
    }

    // A FIFO put in the strip's place once the atlas is loaded never blocks a frame.
    std::ofstream(root / "Atlases/Strip.png", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(good.file.data()), std::streamsize(good.file.size()));
    text("Atlases/Strip.json", stripIndex(good, 2, {2, 2}));
    // Loaded while the file is still good, so the index is accepted and only the drawing meets the
    // FIFO.
    SpritePtr sprite = Media::loadAtlas("Atlases/Strip")->sprite(0);
    // mkfifo fails on a name that exists, so the file has to go first.
    fs::remove(root / "Atlases/Strip.png");
    ASSERT_EQ(::mkfifo((root / "Atlases/Strip.png").c_str(), 0600), 0);
    LogCapture log;
    DrawList list;
    // If this opened the FIFO in the ordinary way it would wait for a writer that never comes, and
    // the test would hang here.
    list.texture(sprite->texture, *sprite->texture, sprite->region, {0, 0, 10, 10}, Color{});
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(log.count("picture Strip/p0 cannot be loaded"), 1);
}

TEST_F(MediaTest, MissingOrDamagedAtlasesGiveNothingAndSaySo) {
    png("Atlases/NoIndex.png", 16, 16);
    png("Atlases/Bad.png", 16, 16);
    text("Atlases/Bad.json", "{\"sprites\": [");
    text("Atlases/NoPicture.json", R"({"sprites": []})");
    text("Atlases/Broken.png", "not a png");
    text("Atlases/Broken.json", R"({"sprites": []})");
    // In turn: no index, an index cut short, no picture, a picture that is no PNG, a path that
    // climbs out of the assets folder, and an absolute path. Each answers empty with exactly one
    // error.
    for (const char* path :
         {"Atlases/NoIndex", "Atlases/Bad", "Atlases/NoPicture", "Atlases/Broken", "../Atlases/Bad", "/etc/passwd"}) {
        LogCapture log;
        EXPECT_FALSE(Media::loadAtlas(path)) << path;
        EXPECT_EQ(log.errorCount(), 1) << path;
    }
}

TEST_F(MediaTest, EverySpriteBelowAFolderInPathOrder) {
    // Written out of order, so the sorted result cannot come from the order of creation.
    png("Cards/b.png", 8, 8);
    png("Cards/a.png", 4, 2);
    png("Cards/deeper/c.png", 8, 8);
    text("Cards/notes.txt", "not a sprite");
    text("Cards/bad.png", "not a png");
    std::vector<std::string> names;
    for (const SpritePtr& s : Media::loadAllSprites("Cards")) names.push_back(s->name);
    // Names carry neither folder nor extension. The walk goes into deeper folders and leaves out
    // the text file and the picture that cannot be read.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Media::loadSprite("Cards/a")->region, (PixelRect{0, 0, 4, 2}));
    EXPECT_TRUE(Media::loadAllSprites("Nowhere").empty());
    // A folder outside the assets root gives an empty list, like one that does not exist.
    EXPECT_TRUE(Media::loadAllSprites("..").empty());
}

TEST_F(MediaTest, AudioSourcesPlayStopAndFollowTheirVolume) {
    GameObject& o = GameObject::create("Music");
    AudioSource& source = o.addComponent<AudioSource>();
    source.clip = NullAudioDevice::makeClip("menu", 2);
    source.setVolume(0.3f);
    source.loop = true;
    source.play();
    ASSERT_EQ(audio.plays().size(), 1u);
    EXPECT_EQ(audio.plays()[0].clip, "menu");
    // The volume set before play() goes out with the sound; the change further down must reach the
    // voice that is already playing.
    EXPECT_FLOAT_EQ(audio.plays()[0].volume, 0.3f);
    EXPECT_TRUE(source.isPlaying());
    source.setVolume(0.8f);
    EXPECT_FLOAT_EQ(audio.voiceVolume(audio.plays()[0].voice), 0.8f);

    source.play();  // from the start again: one sound, not two
    // The first voice is stopped by the second play(); without that the looping music would sound
    // twice.
    EXPECT_EQ(audio.playingCount(), 1);
    o.setActive(false);
    EXPECT_FALSE(source.isPlaying()) << "deactivating stops it";
    source.play();
    EXPECT_FALSE(source.isPlaying()) << "an inactive source plays nothing";

    // The source is active again, and the clip now runs once: of its 2 s, 1.9 leave it playing and
    // 2.1 end it.
    o.setActive(true);
    source.loop = false;
    source.play();
    audio.advance(1.9f);
    EXPECT_TRUE(source.isPlaying());
    audio.advance(0.2f);
    EXPECT_FALSE(source.isPlaying()) << "a clip that is not looping ends";
}

TEST_F(MediaTest, AForgetfulDeviceKeepsNoRecordOfPlaysAndForgetsEndedVoices) {
    AudioClipPtr tap = NullAudioDevice::makeClip("tap", 0.1f), music = NullAudioDevice::makeClip("menu", 5);
    // Both kinds of device must answer alike for the voices that still play; only what they keep
    // differs.
    for (bool remember : {true, false}) {
        NullAudioDevice device(true, remember);
        int track = device.play(*music, 1, true);
        // Each tap lasts 0.1 s and 0.2 s pass after it, so it has ended before the next one. The
        // music is 5 s long but loops, so it outlasts the 200 s of the whole run.
        for (int i = 0; i < 1000; ++i) {
            device.play(*tap, 1, false);
            device.advance(0.2f);
        }
        EXPECT_TRUE(device.isPlaying(track)) << remember;
        int last = device.play(*tap, 0.5f, false);
        EXPECT_TRUE(device.isPlaying(last)) << remember;
        EXPECT_FLOAT_EQ(device.voiceVolume(last), 0.5f);
        // One music track, 1000 taps and the last tap make 1002. A device that does not remember
        // may keep at most the two voices that still play.
        EXPECT_EQ(device.plays().size(), remember ? 1002u : 0u);
        if (remember)
            EXPECT_EQ(device.voicesKept(), 1002u);
        else
            EXPECT_LE(device.voicesKept(), 2u);
    }
}

TEST_F(MediaTest, ADeviceThatDidNotOpenPlaysNothing) {
    // The first argument says whether the device opened.
    NullAudioDevice closed(false);
    Media::setAudioDevice(&closed);
    AudioSource& source = GameObject::create("Sfx").addComponent<AudioSource>();
    source.clip = NullAudioDevice::makeClip("tap", 0.5f);
    source.play();
    EXPECT_FALSE(source.isPlaying());
    // Stopping a source that never got a voice must simply return.
    source.stop();
    Media::setAudioDevice(nullptr);
    // With no device installed at all, play() has to return without a sound as well.
    source.play();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(MediaTest, ClipLengthsComeFromTheWavHeader) {
    // Half a second of 8 kHz mono 16-bit: 8000 bytes of data at 16000 a second.
    fs::create_directories(root / "Audio");
    std::ofstream out(root / "Audio/tap.wav", std::ios::binary);
    auto u32 = [&](unsigned v) {
        // WAV numbers go lowest byte first: 8000 is written as 64, 31, 0, 0.
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&](unsigned v) {
        for (int i = 0; i < 2; ++i) out.put(static_cast<char>(v >> (8 * i)));
    };
    out << "RIFF";
    // The size of all that follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for
    // the head of the data chunk, then the data.
    u32(36 + 8000);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    // Bytes a second: 8000 samples of one channel at 2 bytes. The length is the data size divided
    // by this, 8000 / 16000 = 0.5 s.
    u32(16000);
    u16(2);
    u16(16);
    out << "data";
    u32(8000);
    out << std::string(8000, '\0');
    // Closed before the loading, or part of the file could still sit in the stream's buffer.
    out.close();
    AudioClipPtr clip = Media::loadClip("Audio/tap");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "tap");
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_FALSE(Media::loadClip("Audio/none"));
}
