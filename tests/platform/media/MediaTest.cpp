// Packaged sprites and atlases through the installed renderer, and audio
// sources over the null device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/backend/null/NullAudioDevice.h"
#include "platform/backend/null/NullRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Media.h"
#include "platform/media/PngFiles.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class MediaTest : public ::testing::Test {
public:
    MediaTest() {
        root = fs::temp_directory_path() / ("kindred-media-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root);
        savedRoot = Media::assetsRoot();
        Media::setAssetsRoot(root.string());
        Media::setRenderer(&renderer);
        Media::setAudioDevice(&audio);
    }
    ~MediaTest() override {
        Media::setRenderer(nullptr);
        Media::setAudioDevice(nullptr);
        Media::setAssetsRoot(savedRoot);
        fs::remove_all(root);
    }
    // A PNG as far as its header goes, which is all the null renderer reads.
    void png(const std::string& rel, int w, int h) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream out(root / rel, std::ios::binary);
        const unsigned char head[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        out.write(reinterpret_cast<const char*>(head), 16);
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
    png("Atlases/Pack.png", 256, 128);
    text("Atlases/Pack.json", R"({"name": "Pack", "cell": 128, "sprites": [
        {"name": "apple", "x": 0, "y": 0, "w": 128, "h": 128},
        {"name": "outside", "x": 200, "y": 0, "w": 128, "h": 128},
        {"name": "pear"},
        {"name": "plum", "x": 128, "y": 0, "w": 128, "h": 128}]})");
    LogCapture log;
    auto op = Media::loadAtlasAsync("Atlases/Pack");
    SpriteAtlasPtr atlas = op->result();
    EXPECT_TRUE(op->isDone());
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->name(), "Pack");
    EXPECT_EQ(atlas->cell(), 128);
    ASSERT_EQ(atlas->spriteCount(), 4);
    EXPECT_EQ(atlas->sprite(0)->name, "apple");
    EXPECT_FALSE(atlas->sprite(1)) << "leaves the texture";
    EXPECT_FALSE(atlas->sprite(2)) << "no rectangle";
    EXPECT_EQ(atlas->sprite(3)->region, (PixelRect{128, 0, 128, 128}));
    EXPECT_EQ(atlas->find("plum"), atlas->sprite(3));
    EXPECT_FALSE(atlas->find("Plum"));
    EXPECT_THROW(atlas->sprite(4), std::out_of_range);
    EXPECT_EQ(log.count("sprite atlas Pack: entry 1 skipped"), 1);
    EXPECT_EQ(op->result(), atlas) << "taking the result again gives the same atlas";
}

namespace {

// A renderer that wants pixels, as a window's does, and keeps the ones it gets.
class PixelRenderer : public NullRenderer {
public:
    bool needsPixels() const override { return true; }
    TexturePtr createTexture(int width, int height, const std::uint8_t* rgba) override {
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
    std::vector<std::uint8_t> file = pngfiles::rgba(2, 1, rgba);
    std::ofstream(root / "Atlases/Real.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    text("Atlases/Real.json", R"({"sprites": [{"name": "red", "x": 0, "y": 0, "w": 1, "h": 1}]})");
    png("Atlases/HeaderOnly.png", 2, 1);
    text("Atlases/HeaderOnly.json", R"({"sprites": [{"name": "red", "x": 0, "y": 0, "w": 1, "h": 1}]})");
    text("Atlases/Broken.png", "not a png");
    text("Atlases/Broken.json", R"({"sprites": []})");

    PixelRenderer pixelRenderer;
    Media::setRenderer(&pixelRenderer);
    SpriteAtlasPtr real = Media::loadAtlas("Atlases/Real");
    ASSERT_TRUE(real);
    auto* texture = dynamic_cast<NullTexture*>(real->sprite(0)->texture.get());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->source(), "") << "made from the decoded pixels";
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(pixelRenderer.pixels, rgba);

    // What the decoder cannot read is left to the renderer, which reads the header or says no.
    SpriteAtlasPtr headerOnly = Media::loadAtlas("Atlases/HeaderOnly");
    ASSERT_TRUE(headerOnly);
    texture = dynamic_cast<NullTexture*>(headerOnly->sprite(0)->texture.get());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->source(), (root / "Atlases/HeaderOnly.png").string());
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

TEST_F(MediaTest, MissingOrDamagedAtlasesGiveNothingAndSaySo) {
    png("Atlases/NoIndex.png", 16, 16);
    png("Atlases/Bad.png", 16, 16);
    text("Atlases/Bad.json", "{\"sprites\": [");
    text("Atlases/NoPicture.json", R"({"sprites": []})");
    text("Atlases/Broken.png", "not a png");
    text("Atlases/Broken.json", R"({"sprites": []})");
    for (const char* path :
         {"Atlases/NoIndex", "Atlases/Bad", "Atlases/NoPicture", "Atlases/Broken", "../Atlases/Bad", "/etc/passwd"}) {
        LogCapture log;
        EXPECT_FALSE(Media::loadAtlas(path)) << path;
        EXPECT_EQ(log.errorCount(), 1) << path;
    }
}

TEST_F(MediaTest, EverySpriteBelowAFolderInPathOrder) {
    png("Cards/b.png", 8, 8);
    png("Cards/a.png", 4, 2);
    png("Cards/deeper/c.png", 8, 8);
    text("Cards/notes.txt", "not a sprite");
    text("Cards/bad.png", "not a png");
    std::vector<std::string> names;
    for (const SpritePtr& s : Media::loadAllSprites("Cards")) names.push_back(s->name);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Media::loadSprite("Cards/a")->region, (PixelRect{0, 0, 4, 2}));
    EXPECT_TRUE(Media::loadAllSprites("Nowhere").empty());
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
    EXPECT_FLOAT_EQ(audio.plays()[0].volume, 0.3f);
    EXPECT_TRUE(source.isPlaying());
    source.setVolume(0.8f);
    EXPECT_FLOAT_EQ(audio.voiceVolume(audio.plays()[0].voice), 0.8f);

    source.play();  // from the start again: one sound, not two
    EXPECT_EQ(audio.playingCount(), 1);
    o.setActive(false);
    EXPECT_FALSE(source.isPlaying()) << "deactivating stops it";
    source.play();
    EXPECT_FALSE(source.isPlaying()) << "an inactive source plays nothing";

    o.setActive(true);
    source.loop = false;
    source.play();
    audio.advance(1.9f);
    EXPECT_TRUE(source.isPlaying());
    audio.advance(0.2f);
    EXPECT_FALSE(source.isPlaying()) << "a clip that is not looping ends";
}

TEST_F(MediaTest, ADeviceThatDidNotOpenPlaysNothing) {
    NullAudioDevice closed(false);
    Media::setAudioDevice(&closed);
    AudioSource& source = GameObject::create("Sfx").addComponent<AudioSource>();
    source.clip = NullAudioDevice::makeClip("tap", 0.5f);
    source.play();
    EXPECT_FALSE(source.isPlaying());
    source.stop();
    Media::setAudioDevice(nullptr);
    source.play();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(MediaTest, ClipLengthsComeFromTheWavHeader) {
    // Half a second of 8 kHz mono 16-bit: 8000 bytes of data at 16000 a second.
    fs::create_directories(root / "Audio");
    std::ofstream out(root / "Audio/tap.wav", std::ios::binary);
    auto u32 = [&](unsigned v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&](unsigned v) {
        for (int i = 0; i < 2; ++i) out.put(static_cast<char>(v >> (8 * i)));
    };
    out << "RIFF";
    u32(36 + 8000);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    out << "data";
    u32(8000);
    out << std::string(8000, '\0');
    out.close();
    AudioClipPtr clip = Media::loadClip("Audio/tap");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "tap");
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_FALSE(Media::loadClip("Audio/none"));
}
