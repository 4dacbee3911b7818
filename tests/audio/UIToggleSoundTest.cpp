// The sound button: one press switches music and effects together, stores
// both, stops or restarts the music; the icon follows the effects switch.
#include "audio/UIToggleSound.h"

#include <gtest/gtest.h>

#include "audio/SoundTestWorld.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"

using engine::NullAudioDevice;
using Varnox::UI::UIToggleSound;
using Varnox::Utils::SoundManager;

namespace {

class UIToggleSoundTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::setEcho(false); }
    void TearDown() override { engine::Log::setEcho(true); }

    // Builds the button with its image and both sprites assigned inside the scene build, then runs
    // one frame of 16 ms before handing it out, so the tests see the icon as it is after a first
    // frame. Both tests create the sound manager before the button.
    UIToggleSound& createButton() {
        UIToggleSound* made = nullptr;
        world.engine.buildScene([&] {
            auto& object = engine::GameObject::create("SoundButton");
            auto& image = object.addComponent<engine::Image>();
            made = &object.addComponent<UIToggleSound>();
            made->soundImage = &image;
            made->soundOn = on;
            made->soundOff = off;
        });
        world.engine.tick(0.016f);
        return *made;
    }
    engine::SpritePtr icon(const UIToggleSound& b) const { return b.soundImage->overrideSprite; }
    int musicPlays() const {
        int n = 0;
        for (const auto& p : world.audio.plays())
            if (p.clip == "menu") ++n;
        return n;
    }

    SoundTestWorld world;
    // Shared pointers compare by address, so the icon checks ask for this very sprite object and
    // not for one with an equal name.
    engine::SpritePtr on = std::make_shared<engine::Sprite>(engine::Sprite{nullptr, {}, "soundOn", {}});
    engine::SpritePtr off = std::make_shared<engine::Sprite>(engine::Sprite{nullptr, {}, "soundOff", {}});
};

}  // namespace

TEST_F(UIToggleSoundTest, IconFollowsTheEffectsSwitch) {
    // The two switches are set apart on purpose: with music off and effects on, the "on" icon can
    // only come from the effects switch. They are stored before the manager starts and reads them.
    world.prefs->setInt("MUSIC_ON", 0);
    world.prefs->setInt("SOUND_ON", 1);
    world.createManager();
    UIToggleSound& button = createButton();
    EXPECT_EQ(icon(button), on);
    EXPECT_FALSE(button._isOff);
}

TEST_F(UIToggleSoundTest, PressSwitchesBothStoresThemAndStopsOrRestartsTheMusic) {
    SoundManager& m = world.createManager();
    m.PlayBackgroundMusic(NullAudioDevice::makeClip("menu", 60), {});
    UIToggleSound& button = createButton();
    ASSERT_EQ(icon(button), on);

    button.Toggle();
    EXPECT_FALSE(m.MusicOn());
    EXPECT_FALSE(m.SfxOn());
    EXPECT_EQ(world.prefs->getInt("MUSIC_ON"), 0);
    EXPECT_EQ(world.prefs->getInt("SOUND_ON"), 0);
    EXPECT_FALSE(m.BackgroundMusic->isPlaying());
    EXPECT_EQ(icon(button), off);

    // The second press must start the track anew: the first play and the restart make 2, while a
    // voice merely resumed would leave the count at 1.
    button.Toggle();
    EXPECT_EQ(world.prefs->getInt("MUSIC_ON"), 1);
    EXPECT_EQ(world.prefs->getInt("SOUND_ON"), 1);
    EXPECT_TRUE(m.BackgroundMusic->isPlaying());
    EXPECT_EQ(musicPlays(), 2);
    EXPECT_EQ(icon(button), on);
}
