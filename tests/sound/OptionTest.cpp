/*
 * Drives the sound options panel inside a started app and checks three things against each other:
 * the live sound channels, the panel's widgets and the stored settings. Toggles and sliders are
 * expected to change the sound at once while the knobs and the panel itself animate, and the
 * settings to be stored on a close. The tests move time forward themselves with RunUntil and
 * Frames, so they can check an animation at chosen moments. One table of rows lets the same checks
 * run over all four channels.
 */
#include "sound/Option.h"

#include <gtest/gtest.h>

#include "app/shell/UIMgr.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/ui/Graphic.h"
#include "tests/support/AppFixture.h"

using namespace platform;

namespace {

// One row of the panel: its channel's switch and volume, and its widgets.
struct Row {
    const char* name;
    // Each Sound name is overloaded as getter and setter; the pointer type here picks the one
    // without arguments.
    bool (*on)();
    float (*volume)();
    // Pointers to members, not to widgets, because each panel has its own widgets: a row is
    // resolved against whichever panel is open when it is used.
    Ref<Slider> Option::*slider;
    Ref<ImageView> Option::*knob;
    Ref<ImageView> Option::*background;
};
// Tests also pick rows by index, so the order matters: 0 Master, 1 Voice, 2 Effect, 3 BGM.
const Row kRows[] = {
    {"master", Sound::Switch_Master, Sound::Volume_Master, &Option::master_slider, &Option::master_switch,
     &Option::master_switch_bg},
    {"voice", Sound::Switch_Voice, Sound::Volume_Voice, &Option::voice_slider, &Option::voice_switch,
     &Option::voice_switch_bg},
    {"effect", Sound::Switch_Effect, Sound::Volume_Effect, &Option::effect_slider, &Option::effect_switch,
     &Option::effect_switch_bg},
    {"bgm", Sound::Switch_BGM, Sound::Volume_BGM, &Option::bgm_slider, &Option::bgm_switch,
     &Option::bgm_switch_bg},
};

void ExpectColorNear(Color actual, Color expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-5) << what;
}

class OptionTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        StartApp();
    }

    // Dereferences the current panel, so this and the helpers built on it may be called only while
    // one exists.
    Option& Panel() { return *Option::m_This; }
    float Alpha() { return Panel().GetNode().GetComponent<OpacityGroup>()->alpha; }
    float FormScale() { return Panel().goUIForm->localScale.x; }
    // The inner parentheses are required, since -> binds tighter than .* does.
    Node& Knob(const Row& row) { return (Panel().*row.knob)->GetNode(); }
    Color Background(const Row& row) { return (Panel().*row.background)->color; }
    Slider& SliderOf(const Row& row) { return *(Panel().*row.slider); }

    // Opens the panel and lets its animation end.
    void OpenSettled() {
        Option::Show(true);
        // The opening takes 0.25 seconds, so 0.3 is past its end.
        RunUntil(Now() + 0.3);
    }
    // Compares the knob's position exactly, so the row must be at rest: 20 for on, -20 for off.
    void ExpectRowShows(const Row& row) {
        bool on = row.on();
        EXPECT_FLOAT_EQ(SliderOf(row).Value(), row.volume()) << row.name;
        EXPECT_EQ(Knob(row).localPosition, (on ? Vec3{20, 0, 0} : Vec3{-20, 0, 0})) << row.name;
        ExpectColorNear(Background(row), on ? Option::COLOR_SWITCH_ON : Option::COLOR_SWITCH_OFF, row.name);
    }
    // Takes a switch and a volume per channel, in the order of kRows. Switches are stored as int,
    // so true is expected as 1.
    void ExpectStored(bool master, float masterVolume, bool voice, float voiceVolume, bool effect,
                      float effectVolume, bool bgm, float bgmVolume) {
        struct Entry {
            const char* key;
            int on;
            const char* volumeKey;
            float volume;
        };
        for (Entry e : {Entry{"SOUND_MASTER_SWITCH", master, "SOUND_MASTER_VOLUME", masterVolume},
                        Entry{"SOUND_VOICE_SWITCH", voice, "SOUND_VOICE_VOLUME", voiceVolume},
                        Entry{"SOUND_EFFECT_SWITCH", effect, "SOUND_EFFECT_VOLUME", effectVolume},
                        Entry{"SOUND_BGM_SWITCH", bgm, "SOUND_BGM_VOLUME", bgmVolume}}) {
            EXPECT_EQ(Prefs().KindOf(e.key), "int") << e.key;
            // The fallback of -1 matches no expected value, so a missing key fails instead of
            // passing by default.
            EXPECT_EQ(Prefs().GetInt(e.key, -1), e.on) << e.key;
            EXPECT_EQ(Prefs().KindOf(e.volumeKey), "float") << e.volumeKey;
            EXPECT_FLOAT_EQ(Prefs().GetFloat(e.volumeKey, -1), e.volume) << e.volumeKey;
        }
    }
};

TEST_F(OptionTest, OpensAboveTheScreenWithAGrowAndFade) {
    double t0 = Now();
    Option::Show(true);
    ASSERT_TRUE(Option::m_This);
    EXPECT_EQ(Panel().GetNode().Parent(), UIMgr::Canvas_TopMost());
    EXPECT_EQ(Panel().goUIForm->localScale, Vec3::Uniform(0.7f));
    EXPECT_EQ(Alpha(), 0.0f);
    RunUntil(t0 + 0.1);
    // At 0.1 of 0.25 seconds the progress is 0.4, and the first half of the ease is 2 * 0.4 * 0.4
    // = 0.32. The scale is then 0.7 + 0.3 * 0.32 = 0.796.
    EXPECT_NEAR(FormScale(), 0.7f + 0.3f * 0.32f, 1e-5) << "quadratic ease-in-out";
    EXPECT_NEAR(Alpha(), 0.32f, 1e-5);
    RunUntil(t0 + 0.25);
    EXPECT_EQ(Panel().goUIForm->localScale, Vec3::One());
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(UIMgr::m_CurUI, eUI::Lobby) << "a panel is not a screen";

    // Opening it again only refreshes the rows.
    Node* node = &Panel().GetNode();
    // Changed behind the open panel's back, so the slider can show 0.35 only if the second Show
    // reads the volume again. The scale staying at 1 shows that the opening animation does not
    // restart.
    Sound::Volume_Effect(0.35f);
    Option::Show(true);
    EXPECT_EQ(&Panel().GetNode(), node);
    EXPECT_EQ(UIMgr::Canvas_TopMost()->Children().size(), 1u);
    EXPECT_EQ(FormScale(), 1.0f);
    EXPECT_FLOAT_EQ(SliderOf(kRows[2]).Value(), 0.35f);
}

TEST_F(OptionTest, RowsShowEachChannelsOwnSwitchAndVolume) {
    Sound::Switch_Master(false);
    Sound::Volume_Master(0.9f);
    Sound::Volume_Voice(0.3f);
    Sound::Switch_Effect(false);
    Sound::Volume_Effect(0);
    Option::Show(true);
    for (const Row& row : kRows) ExpectRowShows(row);
    EXPECT_EQ(Knob(kRows[0]).localPosition.x, -20);
    EXPECT_EQ(Knob(kRows[1]).localPosition.x, 20) << "with Master off, Voice shows its own switch";
    // BGM is left alone by this test, so its slider shows the starting volume of 0.6.
    EXPECT_FLOAT_EQ(SliderOf(kRows[3]).Value(), 0.6f);
    EXPECT_EQ(Prefs().GetInt("SOUND_MASTER_SWITCH"), 1) << "opening stores nothing";
}

TEST_F(OptionTest, SwitchButtonsFlipTheirChannelAtOnceAndSlideTheKnobOver02Seconds) {
    OpenSettled();
    for (const Row& row : kRows) {
        Node& button = (Panel().*row.background)->GetNode();  // the switch's background is its button
        ASSERT_TRUE(row.on()) << row.name;
        // Counted afresh for each row. The tap must add exactly one sound, even on the rows that
        // switch Master or Effect off.
        size_t shots = Effect().OneShots().size();
        Tap(button);
        double t0 = Now();
        EXPECT_FALSE(row.on()) << row.name << ": the sound changes at once";
        EXPECT_EQ(Effect().OneShots().size(), shots + 1) << row.name;
        EXPECT_EQ(Knob(row).localPosition.x, 20) << row.name;
        RunUntil(t0 + 0.1);
        // Half of the way from 20 to -20 is 0, and the background is likewise the mean of its two
        // colours.
        EXPECT_NEAR(Knob(row).localPosition.x, 0, 1e-4) << row.name << ": halfway at half time";
        Color mid = Background(row);
        EXPECT_NEAR(mid.r, (Option::COLOR_SWITCH_ON.r + Option::COLOR_SWITCH_OFF.r) / 2, 1e-5) << row.name;
        RunUntil(t0 + 0.2);
        EXPECT_EQ(Knob(row).localPosition, (Vec3{-20, 0, 0})) << row.name;
        ExpectColorNear(Background(row), Option::COLOR_SWITCH_OFF, row.name);

        // The first slide is over by now, so the second tap starts from a knob at rest. It also
        // switches the channel back on before the next row is tried.
        RunUntil(t0 + 0.3);
        Tap(button);
        RunUntil(Now() + 0.2);
        EXPECT_TRUE(row.on()) << row.name;
        ExpectRowShows(row);
    }
    EXPECT_EQ(Prefs().GetInt("SOUND_BGM_SWITCH"), 1);
}

TEST_F(OptionTest, ToggleWhileClosedChangesTheSoundAndMovesNoKnob) {
    // The handlers are static and can be called with no panel open.
    Option::cmdToggleEffectSound(0, 0, "", nullptr);
    Option::cmdToggleMasterSound(0, 0, "", nullptr);
    EXPECT_FALSE(Sound::Switch_Effect());
    EXPECT_TRUE(AudioOutput::Paused());
    EXPECT_FALSE(Option::m_This);
    EXPECT_TRUE(UIMgr::Canvas_TopMost()->Children().empty());
    EXPECT_EQ(Prefs().GetInt("SOUND_EFFECT_SWITCH"), 1) << "a toggle stores nothing";
    Frames(20);

    // No frame runs between opening and checking, so the rows must be right at once and not slide
    // into place.
    Option::Show(true);
    ExpectRowShows(kRows[2]);
    ExpectRowShows(kRows[0]);
}

TEST_F(OptionTest, SlidersSetTheirChannelsVolume) {
    OpenSettled();
    // Through the handler bound in the template.
    float value = 0.15f;
    for (const Row& row : kRows) {
        // The channels get 0.15, 0.35, 0.55 and 0.75; distinct values reveal a slider bound to the
        // wrong channel.
        SliderOf(row).SetValue(value);
        EXPECT_FLOAT_EQ(row.volume(), value) << row.name;
        value += 0.2f;
    }
    // And a real drag along the Master slider, from a fifth of its length to four fifths.
    Rect r = SliderOf(kRows[0]).GetNode().WorldRect();
    Camera* cam = Camera::Main();
    // Maps a fraction of the slider's length to a screen point at half its height. Queued events
    // take effect in the next frame, hence a Frames(1) after each.
    auto at = [&](float f) { return cam->WorldToScreen({r.x + f * r.w, r.y + r.h / 2}); };
    auto& events = m_app->GetEngine().Events();
    events.Queue({PointerInput::Kind::Down, 0, at(0.2f)});
    Frames(1);
    EXPECT_NEAR(Sound::Volume_Master(), 0.2f, 1e-3);
    // Adding 0.1 repeatedly collects rounding error; the limit of 0.81 keeps the last step, at
    // about 0.8, inside the loop.
    for (float f = 0.3f; f <= 0.81f; f += 0.1f) {
        events.Queue({PointerInput::Kind::Move, 0, at(f)});
        Frames(1);
    }
    events.Queue({PointerInput::Kind::Up, 0, at(0.8f)});
    Frames(1);
    EXPECT_NEAR(Sound::Volume_Master(), 0.8f, 1e-3);
    EXPECT_NEAR(AudioOutput::Volume(), 0.8f, 1e-3);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("SOUND_MASTER_VOLUME"), 1.0f) << "a slider stores nothing";
}

TEST_F(OptionTest, ClosingSavesAllEightSettingsShrinksFadesAndDestroysAt04) {
    OpenSettled();
    Option::cmdToggleMasterSound(0, 0, "", nullptr);
    Option::cmdToggleEffectSound(0, 0, "", nullptr);
    Sound::Volume_Voice(0.3f);
    Sound::Volume_BGM(0.45f);
    Sound::Volume_Master(0.8f);
    // The reference turns false once the node is destroyed, which is how the end of the panel is
    // seen below.
    NodeRef panel = &Panel().GetNode();
    double t0 = Now();
    Option::cmdCloseOption(0, 0, "", nullptr);
    // Checked before any frame runs, so the settings must be stored when the close begins and not
    // when its animation ends.
    ExpectStored(false, 0.8f, true, 0.3f, false, 1.0f, true, 0.45f);

    RunUntil(t0 + 0.25);
    EXPECT_FLOAT_EQ(FormScale(), 0.7f);
    EXPECT_EQ(Alpha(), 0.0f);
    // One frame short of 0.4 seconds the panel is invisible but still exists; the next frame
    // destroys it.
    RunUntil(t0 + 0.4 - kFrame);
    EXPECT_TRUE(panel);
    EXPECT_TRUE(Option::m_This) << "the closing panel is still the panel";
    Frames(1);
    EXPECT_FALSE(panel);
    EXPECT_FALSE(Option::m_This);

    // Without a panel, closing does nothing.
    Sound::Volume_BGM(0.1f);
    Option::Show(false);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("SOUND_BGM_VOLUME"), 0.45f);
}

TEST_F(OptionTest, OpeningDuringTheCloseOnlyRefreshesThePanelWhichIsStillDestroyed) {
    OpenSettled();
    NodeRef panel = &Panel().GetNode();
    double t0 = Now();
    Option::Show(false);
    RunUntil(t0 + 0.1);
    Sound::Volume_BGM(0.2f);
    Option::Show(true);
    EXPECT_EQ(&Panel().GetNode(), panel.Get());
    EXPECT_FLOAT_EQ(SliderOf(kRows[3]).Value(), 0.2f);
    EXPECT_EQ(UIMgr::Canvas_TopMost()->Children().size(), 1u);
    // Counted from the close, not from the reopening at 0.1: showing the panel again does not
    // cancel its destruction.
    RunUntil(t0 + 0.4);
    EXPECT_FALSE(panel);
    EXPECT_FALSE(Option::m_This);

    Option::Show(true);
    ASSERT_TRUE(Option::m_This);
    EXPECT_FLOAT_EQ(FormScale(), 0.7f) << "the next open makes a new panel";
    EXPECT_EQ(Alpha(), 0.0f);
}

TEST_F(OptionTest, TwoClosesSaveTwiceAndDestroyOnePanel) {
    OpenSettled();
    NodeRef first = &Panel().GetNode();
    double t0 = Now();
    Option::Show(false);
    // The two closes overlap: the first sequence ends at 0.4 seconds and the second, begun at 0.1,
    // at 0.5.
    RunUntil(t0 + 0.1);
    Sound::Volume_Effect(0.5f);
    Option::Show(false);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("SOUND_EFFECT_VOLUME"), 0.5f) << "the second close saved again";
    RunUntil(t0 + 0.4);
    EXPECT_FALSE(first);

    // A panel opened before the second close's sequence ends is not the one it closes.
    RunUntil(t0 + 0.45);
    Option::Show(true);
    NodeRef second = &Panel().GetNode();
    RunUntil(t0 + 1.0);
    EXPECT_TRUE(second);
    EXPECT_TRUE(Option::m_This);
}

TEST_F(OptionTest, EndingTheAppWithThePanelOpenStoresNothing) {
    OpenSettled();
    Option::cmdToggleBGMSound(0, 0, "", nullptr);
    SliderOf(kRows[1]).SetValue(0.1f);
    // Gives a delayed save the time to happen before the app ends.
    Frames(10);
    m_app.reset();
    // These are the starting values: BGM is still stored as on and Voice at 1.0, despite the
    // toggle and the slide to 0.1.
    ExpectStored(true, 1.0f, true, 1.0f, true, 1.0f, true, 0.6f);
}

}  // namespace
