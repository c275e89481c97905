// The headless run window under Xvfb: its bars over a short run of four
// replicates, Escape arriving as a real key event and read through the key
// poll, and the close box stopping the run without touching dead widgets.
#include <gdk/gdkkeysyms.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GuiSupport.h"
#include "output/ReadData.h"
#include "platform/KeyState.h"
#include "platform/gui/KeyEventsGtk.h"
#include "platform/Random.h"
#include "run/gui/NoGraphics.h"

namespace {

const char* const kTitle = "Roduzuz!";

// What the bars showed, recorded as they change.
struct Watch {
    std::vector<double> time;       // every value the time bar took
    std::vector<double> replicate;  // every value the replicate bar took
    GtkWidget* window = nullptr;
    bool connected = false;
    // Called once per pass while the window is open, after the bars moved.
    std::function<void(Watch&)> onPass;
    int passes = 0;
};

void bar_moved(GObject* bar, GParamSpec*, gpointer data) {
    Watch* w = static_cast<Watch*>(data);
    std::vector<GtkWidget*> bars = FindAll(w->window, GTK_TYPE_PROGRESS_BAR);
    double value = gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(bar));
    if (GTK_WIDGET(bar) == bars[0]) {
        w->time.push_back(value);
    } else {
        w->replicate.push_back(value);
        w->passes++;
        if (w->onPass) w->onPass(*w);
    }
}

// Finds the window as soon as it is shown and listens to its two bars.
gboolean Attach(gpointer data) {
    Watch* w = static_cast<Watch*>(data);
    w->window = FindWindow(kTitle);
    if (!w->window) return TRUE;
    std::vector<GtkWidget*> bars = FindAll(w->window, GTK_TYPE_PROGRESS_BAR);
    EXPECT_EQ(bars.size(), 2u);
    for (GtkWidget* bar : bars) g_signal_connect(bar, "notify::fraction", G_CALLBACK(bar_moved), w);
    w->connected = true;
    return FALSE;
}

class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        ReadData();
        KeyStateReset();
        gStopTime = 1;
        gOutputStep = 1;
        gReplicates = 4;
        gSetRoduzuz = 10;
        for (bool& on : gFileOut) on = false;  // no file set is open here
    }

    // Runs NoGraphics, watching its window from the first pass on.
    void Run(Watch& watch) {
        g_idle_add_full(G_PRIORITY_HIGH, Attach, &watch, nullptr);
        NoGraphics();
        EXPECT_TRUE(watch.connected);
        EXPECT_EQ(FindWindow(kTitle), nullptr) << "the window outlived the run";
        // Nothing of the run may still be installed: a callback left on the
        // freed record would fire here (and a toolkit critical aborts).
        for (int i = 0; i < 20; i++) gtk_main_iteration_do(FALSE);
    }
};

TEST_F(Headless, BarsShowTheTimeAndTheReplicatesDone) {
    SRand(77);  // the seed of the run is shown
    Watch watch;
    watch.onPass = [](Watch& w) {
        if (w.passes != 1) return;
        EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(w.window)));
        EXPECT_EQ(LabelTexts(w.window), (std::vector<std::string>{
                                            "Time Progress", "Replicate Progress",
                                            "Hit esc to stop simulation.", "Seed 77", "Pause",
                                            "Trait:"}));  // the live chart's drop-down
    };
    Run(watch);
    EXPECT_EQ(gExitFlag, 2);
    EXPECT_EQ(gReplicateCounter, 4);
    // One pass of the main loop, and one update of each bar, per step.
    EXPECT_EQ(watch.passes, 400);
    std::vector<double> distinct;
    for (double r : watch.replicate)
        if (distinct.empty() || distinct.back() != r) distinct.push_back(r);
    EXPECT_EQ(distinct, (std::vector<double>{0, 0.25, 0.5, 0.75}));
    // The time bar runs 0.01 .. 1 in each replicate, then starts again.
    ASSERT_EQ(watch.time.size(), 400u);
    for (int rep = 0; rep < 4; rep++) {
        EXPECT_DOUBLE_EQ(watch.time[rep * 100], 0.01) << rep;
        EXPECT_DOUBLE_EQ(watch.time[rep * 100 + 49], 0.5) << rep;
        EXPECT_DOUBLE_EQ(watch.time[rep * 100 + 99], 1.0) << rep;
    }
}

std::string BarText(GtkWidget* window, int bar) {
    const char* text =
        gtk_progress_bar_get_text(GTK_PROGRESS_BAR(FindAll(window, GTK_TYPE_PROGRESS_BAR)[bar]));
    return text ? text : "";
}

TEST_F(Headless, BarsNameTheTimeAndTheReplicate) {
    static std::vector<std::pair<std::string, std::string>> seen;
    seen.clear();
    Watch watch;
    watch.onPass = [](Watch& w) {
        if (w.passes == 137 || w.passes == 400)
            seen.push_back({BarText(w.window, 0), BarText(w.window, 1)});
    };
    Run(watch);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{
                        {"Time 0.37 of 1", "Replicate 2 of 4"}, {"Time 1.00 of 1", "Replicate 4 of 4"}}));

    gStopTime = 100;
    gReplicates = 1;
    gReplicateCounter = 1;
    seen.clear();
    Watch whole;
    whole.onPass = [](Watch& w) {
        if (w.passes == 3750) seen.push_back({BarText(w.window, 0), BarText(w.window, 1)});
    };
    Run(whole);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{
                        {"Time 37 of 100", "Replicate 1 of 1"}}));
}

TEST_F(Headless, PauseHoldsTheStepsUntilResumed) {
    static int pausedAt, pausedPasses;
    pausedAt = -1;
    pausedPasses = 0;
    Watch watch;
    watch.onPass = [](Watch& w) {
        GtkWidget* button = FindButton(w.window, "Pause");
        if (w.passes == 120) {
            ASSERT_NE(button, nullptr);
            gtk_button_clicked(GTK_BUTTON(button));
            pausedAt = gMasterClockInt;
            return;
        }
        if (pausedAt < 0 || pausedPasses < 0) return;
        EXPECT_EQ(gMasterClockInt, pausedAt) << "no step while paused";
        if (++pausedPasses < 20) return;
        GtkWidget* resume = FindButton(w.window, "Resume");
        ASSERT_NE(resume, nullptr);
        gtk_button_clicked(GTK_BUTTON(resume));
        EXPECT_NE(FindButton(w.window, "Pause"), nullptr);
        pausedPasses = -pausedPasses;
    };
    Run(watch);
    EXPECT_EQ(pausedPasses, -20);
    EXPECT_EQ(gReplicateCounter, 4) << "the run goes on to its end";
    EXPECT_DOUBLE_EQ(gMasterClock, gStopTime);
    EXPECT_EQ(watch.passes, 400 + 20);
}

// Escape pressed on the window (sent through the X server) and held: the poll
// after the next step sees it and the run ends there, mid-replicate.
TEST_F(Headless, HeldEscapeStopsTheRunAfterTheNextStep) {
    static int pressedAtStep;
    pressedAtStep = -1;
    Watch watch;
    watch.onPass = [](Watch& w) {
        if (w.passes != 150) return;  // halfway through replicate 2
        EXPECT_TRUE(gdk_test_simulate_key(gtk_widget_get_window(w.window), -1, -1, GDK_Escape,
                                          static_cast<GdkModifierType>(0), GDK_KEY_PRESS));
    };
    // Notes the step during which the press reached the window's handlers.
    guint signal = g_signal_lookup("key-press-event", GTK_TYPE_WIDGET);
    gulong hook = g_signal_add_emission_hook(signal, 0,
                               [](GSignalInvocationHint*, guint, const GValue*, gpointer) -> gboolean {
                                   if (pressedAtStep < 0) pressedAtStep = gMasterClockInt;
                                   return TRUE;
                               },
                               nullptr, nullptr);
    Run(watch);
    g_signal_remove_emission_hook(signal, hook);
    ASSERT_GE(pressedAtStep, 50);
    EXPECT_EQ(gExitFlag, 2);
    EXPECT_EQ(gReplicateCounter, 2);
    EXPECT_EQ(gMasterClockInt, pressedAtStep + 1);
    EXPECT_LT(gMasterClock, gStopTime);
}

TEST_F(Headless, AnEscapeTapBetweenTwoPollsIsNotSeen) {
    Watch watch;
    watch.onPass = [](Watch& w) {
        if (w.passes != 150) return;
        for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE})
            gdk_test_simulate_key(gtk_widget_get_window(w.window), -1, -1, GDK_Escape,
                                  static_cast<GdkModifierType>(0), type);
    };
    Run(watch);
    EXPECT_EQ(watch.passes, 400);
    EXPECT_EQ(gReplicateCounter, 4);
    EXPECT_DOUBLE_EQ(gMasterClock, gStopTime);
}

TEST_F(Headless, CloseBoxStopsTheRunLikeEscape) {
    static int closedAtStep;
    closedAtStep = -1;
    Watch watch;
    watch.onPass = [](Watch& w) {
        if (w.passes != 250) return;  // halfway through replicate 3
        closedAtStep = gMasterClockInt;
        PressCloseBox(w.window);
    };
    Run(watch);
    ASSERT_GE(closedAtStep, 0);
    EXPECT_EQ(gExitFlag, 2);
    EXPECT_EQ(gReplicateCounter, 3);
    // The close came within a pass, so the step in progress was already done.
    EXPECT_EQ(gMasterClockInt, closedAtStep);
    EXPECT_EQ(watch.passes, 250);
}

// ---- the key-state table fed by a GTK window ----

TEST(KeyEvents, KeyValuesMapToVirtualKeys) {
    const std::pair<guint, int> cases[] = {
        {GDK_Escape, VK_ESCAPE},     {GDK_space, VK_SPACE},     {GDK_Left, VK_LEFT},
        {GDK_KP_Left, VK_LEFT},      {GDK_Up, VK_UP},           {GDK_Right, VK_RIGHT},
        {GDK_Down, VK_DOWN},         {GDK_comma, VK_OEM_COMMA}, {GDK_less, VK_OEM_COMMA},
        {GDK_period, VK_OEM_PERIOD}, {GDK_greater, VK_OEM_PERIOD},
        {GDK_p, 'P'},                {GDK_P, 'P'},              {GDK_k, 'K'},
        {GDK_F1, 0},                 {GDK_Shift_L, 0},          {GDK_adiaeresis, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(VirtualKeyFromKeyval(c.first), c.second) << c.first;
}

// Delivers a key event to the window as the X server would.
void SendKey(GtkWidget* window, GdkEventType type, guint keyval) {
    GdkEvent* event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    event->key.keyval = keyval;
    Deliver(event);
}

TEST(KeyEvents, WindowEventsFeedThePollAndLosingTheFocusForgetsKeys) {
    KeyStateReset();
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    ConnectKeyEvents(window);
    gtk_widget_show(window);
    Pump();

    // Shift held at the press but let go before the release.
    SendKey(window, GDK_KEY_PRESS, GDK_P);
    EXPECT_LT(GetKeyState('P'), 0);
    SendKey(window, GDK_KEY_RELEASE, GDK_p);
    EXPECT_EQ(GetKeyState('P'), 0);

    SendKey(window, GDK_KEY_PRESS, GDK_Escape);
    EXPECT_LT(GetKeyState(VK_ESCAPE), 0);
    // Released in another window, the key would otherwise stay down.
    GdkEvent* focus = gdk_event_new(GDK_FOCUS_CHANGE);
    focus->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    focus->focus_change.in = FALSE;
    Deliver(focus);
    EXPECT_EQ(GetKeyState(VK_ESCAPE), 0);
    gtk_widget_destroy(window);
}

}  // namespace

int main(int argc, char** argv) { return RunDisplayTests(argc, argv, "gui_headless"); }
