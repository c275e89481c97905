// The settings window, its error dialog and the entry filters, driven in
// process under Xvfb: the widgets are found by their keys and labels, set and
// clicked as a user would, and the run parameters are read back.
#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GuiSupport.h"
#include "output/ReadData.h"
#include "settings/SettingsTable.h"
#include "settings/gui/SettingsWindow.h"

namespace {

const char* const kSettingsTitle = "Roduzuz! Settings";

// ---- running the settings window with a script ----

// Each step runs in its own pass of the window's main loop, so a step after a
// Run that wrongly ended the loop never runs, and the count shows it.
struct Script {
    std::vector<std::function<void(GtkWidget*)>> steps;
    size_t next = 0;
    GtkWidget* window = nullptr;
    guint source = 0;
};

gboolean ForceClose(gpointer data) {
    static_cast<Script*>(data)->source = 0;
    ADD_FAILURE() << "the settings window was still open after the last step";
    exit_clicked(nullptr, nullptr);
    return FALSE;
}

gboolean RunStep(gpointer data) {
    Script* s = static_cast<Script*>(data);
    if (!s->window) s->window = FindWindow(kSettingsTitle);
    if (!s->window) return TRUE;
    s->source = 0;
    s->steps[s->next++](s->window);
    s->source = g_timeout_add(s->next < s->steps.size() ? 5 : 2000,
                              s->next < s->steps.size() ? RunStep : ForceClose, s);
    return FALSE;
}

// Shows the settings window, runs the steps, and returns how many ran before
// the window's loop ended.
size_t RunSettings(std::vector<std::function<void(GtkWidget*)>> steps) {
    Script s;
    s.steps = std::move(steps);
    s.source = g_timeout_add(5, RunStep, &s);
    EXPECT_TRUE(OptionsScreen());
    if (s.source) g_source_remove(s.source);
    EXPECT_EQ(FindWindow(kSettingsTitle), nullptr) << "the settings window outlived OptionsScreen";
    return s.next;
}

std::string Text(GtkWidget* window, const char* key) {
    return gtk_entry_get_text(GTK_ENTRY(GetData(window, key)));
}

void SetText(GtkWidget* window, const char* key, const char* text) {
    gtk_entry_set_text(GTK_ENTRY(GetData(window, key)), text);
}

bool Active(GtkWidget* window, const char* key) {
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(GetData(window, key)));
}

void SetActive(GtkWidget* window, const char* key, bool on) {
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(GetData(window, key)), on);
}

// ---- the error dialog, seen from outside ----

struct DialogSeen {
    const char* title = "Invalid Input";
    bool seen = false;
    std::string message;
    bool modal = false;
    bool hasGrab = false;
    bool decorated = false;
    bool resizable = true;
    GtkWindow* owner = nullptr;
    std::vector<std::string> labels;
    GtkImageType iconType = GTK_IMAGE_EMPTY;
    int tries = 0;
};

// Reads the open dialog and presses its Ok button.
gboolean ReadAndDismiss(gpointer data) {
    DialogSeen* d = static_cast<DialogSeen*>(data);
    GtkWidget* dialog = FindWindow(d->title);
    if (!dialog) {
        if (++d->tries < 400) return TRUE;
        ADD_FAILURE() << "no dialog titled \"" << d->title << "\" appeared";
        gtk_main_quit();  // frees whatever loop is waiting
        return FALSE;
    }
    d->seen = true;
    d->modal = gtk_window_get_modal(GTK_WINDOW(dialog));
    d->hasGrab = gtk_grab_get_current() == dialog;
    d->decorated = gtk_window_get_decorated(GTK_WINDOW(dialog));
    d->resizable = gtk_window_get_resizable(GTK_WINDOW(dialog));
    d->owner = gtk_window_get_transient_for(GTK_WINDOW(dialog));
    d->labels = LabelTexts(dialog);
    for (const std::string& l : d->labels)
        if (l != "Ok") d->message = l;
    std::vector<GtkWidget*> images = FindAll(dialog, GTK_TYPE_IMAGE);
    if (images.size() == 1) d->iconType = gtk_image_get_storage_type(GTK_IMAGE(images[0]));
    GtkWidget* ok = FindButton(dialog, "Ok");
    if (ok)
        gtk_button_clicked(GTK_BUTTON(ok));
    else
        gtk_main_quit();
    return FALSE;
}

// Clicks Run Simulation; what the error dialog showed, if one opened.
DialogSeen ClickRun(GtkWidget* window) {
    DialogSeen d;
    guint id = g_timeout_add(5, ReadAndDismiss, &d);
    GtkWidget* run = FindButton(window, "Run Simulation");
    EXPECT_NE(run, nullptr);
    if (run) gtk_button_clicked(GTK_BUTTON(run));
    if (!d.seen && d.tries < 400) g_source_remove(id);
    return d;
}

void ClickExit(GtkWidget* window) {
    GtkWidget* exit = FindButton(window, " Exit Program ");
    ASSERT_NE(exit, nullptr);
    gtk_button_clicked(GTK_BUTTON(exit));
}

class Settings : public ::testing::Test {
protected:
    void SetUp() override { ReadData(); }
};

// ---- layout ----

struct Placed {
    const char* key;
    int column, row;
};

// Every input with the cell it sits in.
const Placed kCells[] = {
    {"bGraphics", 1, 0},       {"sFilename", 1, 1},         {"nRoduzuz", 1, 2},
    {"fSimEnd", 1, 3},         {"fMutationRate", 1, 4},     {"nReplicates", 1, 5},
    {"nOutputStep", 1, 6},     {"fSupplyRate", 1, 7},       {"nFitnessCutoff", 1, 8},
    {"fMaxLifespan", 1, 9},    {"nCrossoverEvents", 1, 10}, {"nOutputPrint", 1, 11},
    {"bBlocksSwitch", 1, 12},  {"nBlocksNumber", 1, 14},    {"fEnergyBasal", 1, 16},
    {"fEnergySensing", 1, 17}, {"fEnergyMovement", 1, 18},  {"bInfoFile", 4, 1},
    {"bTrialPopData", 4, 2},   {"bTrialPopDataCV", 4, 3},   {"bIndividualData", 4, 4},
    {"nLNGSmall", 3, 1},       {"nLNGMedium", 3, 2},        {"nLNGLarge", 3, 3},
    {"nSHTSmall", 3, 4},       {"nSHTMedium", 3, 5},        {"nSHTLarge", 3, 6},
    {"nSTRSmall", 3, 7},       {"nSTRMedium", 3, 8},        {"nSTRLarge", 3, 9},
    {"bMigration", 3, 10},     {"nMigrantNumber", 3, 11},   {"fMigrantTime", 3, 12},
    {"bMateRed", 2, 14},       {"bMateGreen", 2, 15},       {"bMateBlue", 3, 14},
    {"bBottleneck", 3, 16},    {"fBottleneckTime", 3, 17},  {"fBottleneckPercent", 3, 18},
    {"nWidth", 4, 7},          {"nLength", 4, 9},
};

TEST_F(Settings, ShowsTheCurrentValuesInTheirCells) {
    gRandomBlocks = 0;
    size_t ran = RunSettings({[](GtkWidget* w) {
        EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(w)));
        // The spellings a user sees: whole stop time, six decimals for the rates.
        EXPECT_EQ(Text(w, "fSimEnd"), "100");
        EXPECT_EQ(Text(w, "fMutationRate"), "0.100000");
        EXPECT_EQ(Text(w, "fEnergyBasal"), "0.001000");
        EXPECT_EQ(Text(w, "fEnergySensing"), "0.000025");
        EXPECT_EQ(Text(w, "fEnergyMovement"), "0.040000");
        EXPECT_EQ(Text(w, "nCrossoverEvents"), "3");
        EXPECT_EQ(Text(w, "nOutputPrint"), "10");
        EXPECT_EQ(Text(w, "sFilename"), "Sim1");
        EXPECT_EQ(Text(w, "nRoduzuz"), "200");
        EXPECT_EQ(Text(w, "nSTRLarge"), "30");
        EXPECT_EQ(Text(w, "nWidth"), "2000");
        EXPECT_EQ(Text(w, "nLength"), "2000");
        EXPECT_TRUE(Active(w, "bGraphics"));
        EXPECT_FALSE(Active(w, "bMigration"));
        EXPECT_TRUE(Active(w, "bBlocksEven"));
        EXPECT_FALSE(Active(w, "bBlocksRandom"));

        GtkWidget* table = gtk_bin_get_child(GTK_BIN(w));
        ASSERT_TRUE(GTK_IS_TABLE(table));
        for (const Placed& p : kCells) {
            guint column = 99, row = 99;
            gtk_container_child_get(GTK_CONTAINER(table), GetData(w, p.key), "left-attach",
                                    &column, "top-attach", &row, nullptr);
            EXPECT_EQ(static_cast<int>(column), p.column) << p.key;
            EXPECT_EQ(static_cast<int>(row), p.row) << p.key;
        }
        // Both placements share one box in cell (1, 13), in one group.
        GtkWidget* box = gtk_widget_get_parent(GetData(w, "bBlocksEven"));
        EXPECT_EQ(box, gtk_widget_get_parent(GetData(w, "bBlocksRandom")));
        EXPECT_EQ(gtk_radio_button_get_group(GTK_RADIO_BUTTON(GetData(w, "bBlocksEven"))),
                  gtk_radio_button_get_group(GTK_RADIO_BUTTON(GetData(w, "bBlocksRandom"))));
        // Nine framed sections, and every field label right-aligned.
        EXPECT_EQ(FindAll(table, GTK_TYPE_FRAME).size(), 9u);
        for (const char* text : {"Filename", "Energy Cost: Movement", "STR Large", "Migrant Time"}) {
            bool found = false;
            for (GtkWidget* l : FindAll(table, GTK_TYPE_LABEL)) {
                if (std::string(gtk_label_get_text(GTK_LABEL(l))) != text) continue;
                gfloat x, y;
                gtk_misc_get_alignment(GTK_MISC(l), &x, &y);
                EXPECT_EQ(x, 1.0f) << text;
                found = true;
            }
            EXPECT_TRUE(found) << text;
        }
        // Tooltips sit on the inputs; the nine food entries share one text.
        gchar* tip = gtk_widget_get_tooltip_text(GetData(w, "nLNGSmall"));
        gchar* same = gtk_widget_get_tooltip_text(GetData(w, "nSTRLarge"));
        ASSERT_TRUE(tip && same);
        EXPECT_STREQ(tip, "Make sure that the total number of resources entered in this section "
                          "is less than 1000.");
        EXPECT_STREQ(tip, same);
        g_free(tip);
        g_free(same);
        gchar* width = gtk_widget_get_tooltip_text(GetData(w, "nWidth"));
        EXPECT_STREQ(width, "This is the width of the field. Use 1000, 2000, or 3000.");
        g_free(width);
        ClickExit(w);
    }});
    EXPECT_EQ(ran, 1u);
}

// Every row of the settings table has its input in the window, in its cell,
// with its tooltip; a row of two radio buttons has both.
TEST_F(Settings, TheWindowShowsEveryRowOfTheTable) {
    RunSettings({[](GtkWidget* w) {
        GtkWidget* table = gtk_bin_get_child(GTK_BIN(w));
        for (int i = 0; i < kSettingRowCount; i++) {
            const SettingRow& row = kSettingRows[i];
            SCOPED_TRACE(row.key);
            GtkWidget* input = GetData(w, row.key);
            gchar* tip = gtk_widget_get_tooltip_text(input);
            EXPECT_STREQ(tip, row.tooltip);
            g_free(tip);
            GtkWidget* placed = row.input == WindowInput::Radio ? gtk_widget_get_parent(input) : input;
            guint column = 99, top = 99;
            gtk_container_child_get(GTK_CONTAINER(table), placed, "left-attach", &column,
                                    "top-attach", &top, nullptr);
            EXPECT_EQ(static_cast<int>(column), row.column);
            EXPECT_EQ(static_cast<int>(top), row.row);
            if (row.offKey != nullptr) {
                gchar* offTip = gtk_widget_get_tooltip_text(GetData(w, row.offKey));
                EXPECT_STREQ(offTip, row.offTooltip);
                g_free(offTip);
            }
        }
        ClickExit(w);
    }});
}

TEST_F(Settings, RandomPlacementShowsWhenBlocksAreRandom) {
    gRandomBlocks = 1;
    RunSettings({[](GtkWidget* w) {
        EXPECT_FALSE(Active(w, "bBlocksEven"));
        EXPECT_TRUE(Active(w, "bBlocksRandom"));
        ClickExit(w);
    }});
}

// ---- invalid entries ----

struct Invalid {
    const char* key;
    const char* text;
    const char* message;
    const char* switchOn;  // a switch the row is tested under, or null
};

const Invalid kInvalid[] = {
    {"sFilename", "", "No filename given!", nullptr},
    {"sFilename", "abcdefghijklmnopqrstuvwxyz01234", "Filename too long - 30 character limit.",
     nullptr},
    {"sFilename", "out/Sim1", "Invalid filename - it may not contain '/'.", nullptr},
    {"nRoduzuz", "9", "Bad number of vobbles given (10-500).", nullptr},
    {"fSimEnd", "2001",
     "Invalid Simulation End parameter (1 or 10-2000; must be a multiple of 10).", nullptr},
    {"fSimEnd", "25.5",
     "Invalid Simulation End parameter (Must be 1 or a multiple of 10 between 10-2000).", nullptr},
    {"fMutationRate", "5.5", "Invalid Mutation Rate parameter (0-5).", nullptr},
    {"fMutationRate", "nan", "Invalid Mutation Rate parameter (0-5).", nullptr},
    {"nReplicates", "", "Invalid Number of Replicates parameter (1-8).", nullptr},
    {"nOutputPrint", "7", "Invalid Output Print parameter (Use 1, 5, 10, 50, or 100).", nullptr},
    {"fEnergyBasal", "1.5", "Invalid Basal Energy Cost parameter (0-1).", nullptr},
    {"fEnergySensing", "2", "Invalid Sensing Energy Cost parameter (0-1).", nullptr},
    {"fEnergyMovement", "1.01", "Invalid Movement Energy Cost parameter (0-1).", nullptr},
    {"nOutputStep", "15",
     "Invalid Output Step parameter (1 or 10-100, must be a multiple of 10).", nullptr},
    {"nOutputStep", "30",  // the stop time, 100, is no multiple of it
     "Invalid Output Step parameter (Simulation End must be a multiple of the Output Step).",
     nullptr},
    {"fSupplyRate", "0", "Invalid Supply Rate parameter (1-100).", nullptr},
    {"nFitnessCutoff", "-1", "Invalid Fitness Cutoff parameter (must be >= 0).", nullptr},
    {"nLNGSmall", "-1",
     "Invalid Resource parameter (all must be >= 0 and total cannot exceed 1000).", nullptr},
    {"nSTRLarge", "900",
     "Invalid Resource parameter (all must be >= 0 and total cannot exceed 1000).", nullptr},
    {"nMigrantNumber", "0", "Invalid Migrant Number parameter (1-500).", "bMigration"},
    {"fMigrantTime", "101", "Invalid Migrant Time parameter (1-Simulation Stop Time).",
     "bMigration"},
    {"nLength", "1500", "Invalid Field Size parameter (1000, 2000, or 3000).", nullptr},
    {"nWidth", "2500", "Invalid Field Size parameter (1000, 2000, or 3000).", nullptr},
    {"fMaxLifespan", "9", "Invalid Max Lifespan parameter (10-2000).", nullptr},
    {"fBottleneckTime", "9", "Invalid Bottleneck Time parameter (10-2000).", "bBottleneck"},
    {"fBottleneckPercent", "100", "Invalid Bottleneck Percent parameter (1-99).", "bBottleneck"},
    {"nCrossoverEvents", "11", "Invalid Crossover Events parameter (0-10).", nullptr},
    {"nBlocksNumber", "281",
     "Bad number of blocks given. Limit entry to between 1 and (0.00007 * length * width)].",
     nullptr},
};

TEST_F(Settings, EachInvalidEntryShowsItsMessageAndKeepsTheWindowOpen) {
    std::vector<std::function<void(GtkWidget*)>> steps;
    for (const Invalid& c : kInvalid) {
        steps.push_back([&c](GtkWidget* w) {
            std::string before = Text(w, c.key);
            if (c.switchOn) SetActive(w, c.switchOn, true);
            SetText(w, c.key, c.text);
            gGTKAnswer = 0;
            DialogSeen d = ClickRun(w);
            EXPECT_TRUE(d.seen) << c.key << "=" << c.text;
            EXPECT_EQ(d.message, c.message) << c.key << "=" << c.text;
            EXPECT_EQ(gGTKAnswer, 1);
            SetText(w, c.key, before.c_str());
            if (c.switchOn) SetActive(w, c.switchOn, false);
        });
    }
    steps.push_back([](GtkWidget* w) {
        // The dialog as the user meets it: titled, modal over the settings window.
        DialogSeen d;
        SetText(w, "nRoduzuz", "5");
        d = ClickRun(w);
        EXPECT_TRUE(d.modal);
        EXPECT_TRUE(d.hasGrab);
        EXPECT_TRUE(d.decorated);
        EXPECT_FALSE(d.resizable);
        EXPECT_EQ(d.owner, GTK_WINDOW(w));
        EXPECT_EQ(d.iconType, GTK_IMAGE_PIXMAP);
        EXPECT_EQ(d.labels, (std::vector<std::string>{"Bad number of vobbles given (10-500).", "Ok"}));
        SetText(w, "nRoduzuz", "200");
        ClickExit(w);
    });
    size_t ran = RunSettings(steps);
    EXPECT_EQ(ran, steps.size()) << "a Run with an invalid entry ended the window";
    EXPECT_EQ(gGTKAnswer, 2);
}

TEST_F(Settings, FailedRunKeepsTheRowsBeforeTheFailureCommitted) {
    RunSettings({[](GtkWidget* w) {
        SetText(w, "sFilename", "Partial");
        SetText(w, "nRoduzuz", "321");
        SetText(w, "nReplicates", "9");
        SetText(w, "nOutputStep", "20");
        DialogSeen d = ClickRun(w);
        EXPECT_EQ(d.message, "Invalid Number of Replicates parameter (1-8).");
        ClickExit(w);
    }});
    EXPECT_STREQ(gFile, "Partial");
    EXPECT_EQ(gSetRoduzuz, 321);
    EXPECT_EQ(gReplicates, 1);
    EXPECT_EQ(gOutputStep, 10);
}

// ---- a valid run ----

// A value typed into an entry and the parameter that must receive it.
struct Entered {
    const char* key;
    const char* text;
    double (*committed)();
};

// A switch set by the user and whether its parameter shows the new state.
struct Switched {
    const char* key;
    bool active;
    bool (*committed)();
};

TEST_F(Settings, ValidRunCommitsEveryParameterAndEndsTheWindow) {
    static const Entered kEntered[] = {
        {"nRoduzuz", "321", [] { return double(gSetRoduzuz); }},
        {"fSimEnd", "40", [] { return gStopTime; }},
        {"fMutationRate", "2.5", [] { return gMutationRate; }},
        {"nReplicates", "3", [] { return double(gReplicates); }},
        {"nOutputPrint", "50", [] { return double(gOutputPrint); }},
        {"fEnergyBasal", "0.25", [] { return gEnergyCostBasal; }},
        {"fEnergySensing", "0.5", [] { return gEnergyCostSensing; }},
        {"fEnergyMovement", "0.75", [] { return gEnergyCostMovement; }},
        {"nOutputStep", "20", [] { return double(gOutputStep); }},
        {"fSupplyRate", "42", [] { return gSupplyRate; }},
        {"nFitnessCutoff", "2", [] { return double(gFitnessOutput); }},
        {"nLNGSmall", "1", [] { return double(gSetResources[0]); }},
        {"nLNGMedium", "2", [] { return double(gSetResources[1]); }},
        {"nLNGLarge", "3", [] { return double(gSetResources[2]); }},
        {"nSHTSmall", "4", [] { return double(gSetResources[3]); }},
        {"nSHTMedium", "5", [] { return double(gSetResources[4]); }},
        {"nSHTLarge", "6", [] { return double(gSetResources[5]); }},
        {"nSTRSmall", "7", [] { return double(gSetResources[6]); }},
        {"nSTRMedium", "8", [] { return double(gSetResources[7]); }},
        {"nSTRLarge", "9", [] { return double(gSetResources[8]); }},
        {"nMigrantNumber", "12", [] { return double(gNumberOfMigrants); }},
        {"fMigrantTime", "30", [] { return gMigrantTime; }},
        {"nLength", "3000", [] { return double(gFieldX); }},  // Length is x
        {"nWidth", "1000", [] { return double(gFieldY); }},
        {"fMaxLifespan", "1500", [] { return gLifeSpan; }},
        {"fBottleneckTime", "20", [] { return gBottleneckTime; }},
        {"fBottleneckPercent", "33", [] { return gBottleneckPercent; }},
        {"nCrossoverEvents", "7", [] { return double(gCrossoverEvents); }},
        {"nBlocksNumber", "210", [] { return double(gSetBlocks); }},  // 3000 x 1000 allows 210
    };
    // Every switch is moved away from its default.
    static const Switched kSwitched[] = {
        {"bGraphics", false, [] { return !gGraphics; }},
        {"bBlocksSwitch", false, [] { return !gBlocksSwitch; }},
        {"bBlocksRandom", true, [] { return gRandomBlocks == 1; }},
        {"bTrialPopDataCV", false, [] { return !gFileOut[1]; }},
        {"bInfoFile", false, [] { return !gFileOut[2]; }},
        {"bIndividualData", false, [] { return !gFileOut[3]; }},
        {"bMigration", true, [] { return gMigrationSwitch; }},
        {"bMateRed", true, [] { return gMateColor1; }},
        {"bMateGreen", true, [] { return gMateColor2; }},
        {"bMateBlue", true, [] { return gMateColor3; }},
        {"bBottleneck", true, [] { return gBottleneckSwitch; }},
    };
    size_t ran = RunSettings({[](GtkWidget* w) {
        SetText(w, "sFilename", "Trial7");
        for (const Entered& e : kEntered) SetText(w, e.key, e.text);
        for (const Switched& s : kSwitched) SetActive(w, s.key, s.active);
        gGTKAnswer = 0;
        DialogSeen d = ClickRun(w);
        EXPECT_FALSE(d.seen) << d.message;
        EXPECT_EQ(gGTKAnswer, 1);
    }});
    EXPECT_EQ(ran, 1u);
    EXPECT_EQ(gGTKAnswer, 1);
    EXPECT_STREQ(gFile, "Trial7");
    for (const Entered& e : kEntered) EXPECT_EQ(e.committed(), std::strtod(e.text, nullptr)) << e.key;
    for (const Switched& s : kSwitched) EXPECT_TRUE(s.committed()) << s.key;
    EXPECT_TRUE(gFileOut[0]);  // the one switch left as it was
}

// ---- moving through the window from the keyboard ----

// The key of the settings table (or the button's label) of the widget that has
// the focus.
std::string FocusedName(GtkWidget* window) {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    if (focus == nullptr) return "(none)";
    for (int i = 0; i < kSettingRowCount; i++) {
        const SettingRow& row = kSettingRows[i];
        if (GetData(window, row.key) == focus) return row.key;
        if (row.offKey != nullptr && GetData(window, row.offKey) == focus) return row.offKey;
    }
    if (focus == GetData(window, kSeedKey)) return kSeedKey;
    if (focus == GetData(window, kFolderKey)) return kFolderKey;
    if (GTK_IS_BUTTON(focus) && gtk_button_get_label(GTK_BUTTON(focus)))
        return gtk_button_get_label(GTK_BUTTON(focus));
    return "(other)";
}

// Presses Tab (through the X server) until the focus is back on the first
// input; the names visited in order.
std::vector<std::string> TabRound(GtkWidget* window) {
    GtkWidget* first = GetData(window, "bGraphics");
    gtk_widget_grab_focus(first);
    Pump();
    std::vector<std::string> visited = {FocusedName(window)};
    for (int i = 0; i < 80; i++) {
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
        EXPECT_TRUE(gtk_test_widget_send_key(focus, GDK_Tab, static_cast<GdkModifierType>(0)));
        Pump();
        if (gtk_window_get_focus(GTK_WINDOW(window)) == first) break;
        visited.push_back(FocusedName(window));
    }
    return visited;
}

const std::vector<std::string> kLeftColumn = {
    "bGraphics", "sFilename", "nRoduzuz", "fSimEnd", "fMutationRate", "nReplicates",
    "nOutputStep", "fSupplyRate", "nFitnessCutoff", "fMaxLifespan", "nCrossoverEvents",
    "nOutputPrint", "bBlocksSwitch", "bBlocksEven", "nBlocksNumber", "fEnergyBasal",
    "fEnergySensing", "fEnergyMovement"};

// Tab goes down each section and then on to the next; the fields a switch
// turns off are skipped while it is off.
TEST_F(Settings, TabGoesDownEachSectionThenToTheNext) {
    RunSettings({[](GtkWidget* w) {
        std::vector<std::string> expected = kLeftColumn;
        const std::vector<std::string> rest = {
            "nLNGSmall", "nLNGMedium", "nLNGLarge", "nSHTSmall", "nSHTMedium", "nSHTLarge",
            "nSTRSmall", "nSTRMedium", "nSTRLarge", "bMigration", "bMateRed", "bMateGreen",
            "bMateBlue", "bBottleneck", "bInfoFile", "bTrialPopData", "bTrialPopDataCV",
            "bIndividualData", "nWidth", "nLength", kSeedKey, kFolderKey,
            "Reset to defaults", "Load\u2026", "Save\u2026",
            "Run Simulation", " Exit Program "};
        expected.insert(expected.end(), rest.begin(), rest.end());
        EXPECT_EQ(TabRound(w), expected);

        // With both switches on, their fields follow them; Random placement
        // takes the focus for the placement row when it is the active one.
        SetActive(w, "bMigration", true);
        SetActive(w, "bBottleneck", true);
        SetActive(w, "bBlocksRandom", true);
        std::vector<std::string> visited = TabRound(w);
        auto after = [&](const char* key) {
            auto at = std::find(visited.begin(), visited.end(), key);
            return at == visited.end() || at + 1 == visited.end() ? std::string() : *(at + 1);
        };
        EXPECT_EQ(after("bMigration"), "nMigrantNumber");
        EXPECT_EQ(after("nMigrantNumber"), "fMigrantTime");
        EXPECT_EQ(after("fMigrantTime"), "bMateRed");
        EXPECT_EQ(after("bBottleneck"), "fBottleneckTime");
        EXPECT_EQ(after("fBottleneckPercent"), "bInfoFile");
        EXPECT_EQ(after("bBlocksSwitch"), "bBlocksRandom");
        EXPECT_EQ(visited.size(), expected.size() + 4);
        ClickExit(w);
    }});
}

bool Sensitive(GtkWidget* window, const char* key) {
    return gtk_widget_is_sensitive(GetData(window, key));
}

// The label of an input: the label widget in the cell before it (or above it).
bool LabelSensitive(GtkWidget* window, const char* text) {
    for (GtkWidget* l : FindAll(gtk_bin_get_child(GTK_BIN(window)), GTK_TYPE_LABEL))
        if (std::string(gtk_label_get_text(GTK_LABEL(l))) == text) return gtk_widget_is_sensitive(l);
    ADD_FAILURE() << "no label " << text;
    return false;
}

// The fields that a switch turns off are greyed out while it is off, with
// their labels; the number of blocks never is (it is checked whatever the
// switches say).
TEST_F(Settings, FieldsGreyOutWhileTheirSwitchIsOff) {
    RunSettings({[](GtkWidget* w) {
        struct Dependent {
            const char* control;
            const char* key;
            const char* label;
        } dependents[] = {
            {"bMigration", "nMigrantNumber", "Number of Migrants"},
            {"bMigration", "fMigrantTime", "Migrant Time"},
            {"bBottleneck", "fBottleneckTime", "Bottleneck Time"},
            {"bBottleneck", "fBottleneckPercent", "Bottleneck Percent"},
        };
        for (bool on : {false, true, false}) {
            for (const Dependent& d : dependents) {
                // A real click of the switch, as the user gives it.
                if (Active(w, d.control) != on) gtk_button_clicked(GTK_BUTTON(GetData(w, d.control)));
                Pump();
                EXPECT_EQ(Sensitive(w, d.key), on) << d.key;
                EXPECT_EQ(LabelSensitive(w, d.label), on) << d.label;
            }
        }
        for (const char* blocks : {"bBlocksSwitch", "bBlocksEven"}) {
            SetActive(w, blocks, false);
            Pump();
            EXPECT_TRUE(Sensitive(w, "nBlocksNumber"));
        }
        ClickExit(w);
    }});
}

// Enter in a field runs the simulation: a bad entry shows its message and the
// window stays; a good one ends the window with the settings committed.
TEST_F(Settings, EnterInAFieldRuns) {
    size_t ran = RunSettings({
        [](GtkWidget* w) {
            SetText(w, "nRoduzuz", "5");
            DialogSeen d;
            guint id = g_timeout_add(5, ReadAndDismiss, &d);
            GtkWidget* entry = GetData(w, "nRoduzuz");
            gtk_widget_grab_focus(entry);
            EXPECT_TRUE(gtk_test_widget_send_key(entry, GDK_Return, static_cast<GdkModifierType>(0)));
            Pump();
            if (!d.seen && d.tries < 400) g_source_remove(id);
            EXPECT_TRUE(d.seen);
            EXPECT_EQ(d.message, "Bad number of vobbles given (10-500).");
        },
        [](GtkWidget* w) {
            SetText(w, "nRoduzuz", "50");
            GtkWidget* entry = GetData(w, "fEnergyMovement");
            gtk_widget_grab_focus(entry);
            EXPECT_TRUE(gtk_test_widget_send_key(entry, GDK_KP_Enter, static_cast<GdkModifierType>(0)));
            Pump();
        },
    });
    EXPECT_EQ(ran, 2u);
    EXPECT_EQ(gGTKAnswer, 1);
    EXPECT_EQ(gSetRoduzuz, 50);
}

// ---- settings files: Load... and Save... ----

// Answers the file chooser titled title with path once it shows (accept), or
// cancels it when path is empty.
struct ChooserAnswer {
    const char* title;
    std::string path;
    bool answered = false;
    bool nameSet = false;
    int tries = 0;
};

gboolean AnswerChooser(gpointer data) {
    ChooserAnswer* a = static_cast<ChooserAnswer*>(data);
    GtkWidget* dialog = FindWindow(a->title);
    if (++a->tries > 800) {
        ADD_FAILURE() << "the chooser \"" << a->title << "\" was not answered";
        if (dialog) gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        return FALSE;
    }
    if (!dialog) return TRUE;
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    if (a->path.empty()) {
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        a->answered = true;
        return FALSE;
    }
    if (!a->nameSet) {
        // The chooser loads its folder in the background: set the name, then
        // wait until it reads back.
        if (gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE) {
            const size_t slash = a->path.rfind('/');
            gtk_file_chooser_set_current_folder(chooser, a->path.substr(0, slash).c_str());
            gtk_file_chooser_set_current_name(chooser, a->path.substr(slash + 1).c_str());
        } else {
            gtk_file_chooser_set_filename(chooser, a->path.c_str());
        }
        a->nameSet = true;
        return TRUE;
    }
    gchar* name = gtk_file_chooser_get_filename(chooser);
    const bool ready = name != nullptr && a->path == name;
    g_free(name);
    // The chooser opens in the output folder; while that still loads it may
    // go back there: set the name again now and then.
    if (!ready && a->tries % 50 == 0) a->nameSet = false;
    if (!ready) return TRUE;
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    a->answered = true;
    return FALSE;
}

// Clicks the button labelled text and answers the chooser it opens with path.
void ClickChooserButton(GtkWidget* window, const char* text, const char* title,
                        const std::string& path) {
    ChooserAnswer answer{title, path};
    guint id = g_timeout_add(10, AnswerChooser, &answer);
    GtkWidget* button = FindButton(window, text);
    ASSERT_NE(button, nullptr) << text;
    gtk_button_clicked(GTK_BUTTON(button));
    EXPECT_TRUE(answer.answered) << title;
    if (!answer.answered && answer.tries <= 800) g_source_remove(id);
}

std::string TempFolder() {
    char pattern[] = "/tmp/gui_settings.XXXXXX";
    return mkdtemp(pattern);
}

// Save writes the fields as shown (and the chosen seed); Load puts them back
// without committing anything; Run then commits what Load filled in.
TEST_F(Settings, SaveLoadRunRoundTrip) {
    const std::string folder = TempFolder();
    const std::string path = folder + "/Trial Settings.txt";
    gWindowSeedSet = true;
    gWindowSeedFixed = false;
    gWindowSeed = 99;
    static const std::pair<const char*, const char*> kEntered[] = {
        {"sFilename", "Trial"}, {"nRoduzuz", "55"}, {"fMutationRate", "0.25"},
        {"fEnergySensing", "0.000031"}, {"nMigrantNumber", "12"}, {"nBlocksNumber", "33"},
        {"nLength", "3000"}, {"nWidth", "1000"}, {"fSimEnd", "40"}, {"fMigrantTime", "30"},
        {"fEnergyBasal", "0.30000000000000004"}};
    size_t ran = RunSettings({
        [&](GtkWidget* w) {
            for (const auto& [key, text] : kEntered) SetText(w, key, text);
            SetActive(w, "bMigration", true);
            SetActive(w, "bBlocksRandom", true);
            SetActive(w, "bGraphics", false);
            ClickChooserButton(w, "Save\u2026", "Save Settings", path);
        },
        [&](GtkWidget* w) {
            // Everything back to other values, then Load.
            SetText(w, "nRoduzuz", "77");
            SetText(w, "fMutationRate", "1");
            SetActive(w, "bMigration", false);
            SetActive(w, "bBlocksEven", true);
            gWindowSeedSet = false;
            ClickChooserButton(w, "Load\u2026", "Load Settings", path);
            // Numbers come back in the window's own spelling, or as saved when
            // that spelling would lose digits.
            for (const auto& [key, text] : kEntered) {
                if (key[0] == 'f')
                    EXPECT_EQ(ReadReal(Text(w, key).c_str()), ReadReal(text)) << key;
                else
                    EXPECT_EQ(Text(w, key), text) << key;
            }
            EXPECT_EQ(Text(w, "fMutationRate"), "0.250000");
            EXPECT_EQ(Text(w, "fEnergyBasal"), "0.30000000000000004");
            EXPECT_TRUE(Active(w, "bMigration"));
            EXPECT_TRUE(Active(w, "bBlocksRandom"));
            EXPECT_FALSE(Active(w, "bGraphics"));
            EXPECT_TRUE(gWindowSeedSet);
            EXPECT_EQ(gWindowSeed, 99u);
            // Nothing committed yet.
            EXPECT_EQ(gSetRoduzuz, 200);
            EXPECT_FALSE(gMigrationSwitch);
            gGTKAnswer = 0;
            DialogSeen d = ClickRun(w);
            EXPECT_FALSE(d.seen) << d.message;
        },
    });
    EXPECT_EQ(ran, 2u);
    EXPECT_EQ(gGTKAnswer, 1);
    EXPECT_STREQ(gFile, "Trial");
    EXPECT_EQ(gSetRoduzuz, 55);
    EXPECT_EQ(gMutationRate, 0.25);
    EXPECT_EQ(gEnergyCostSensing, 0.000031);
    EXPECT_EQ(gEnergyCostBasal, 0.1 + 0.2);
    EXPECT_TRUE(gMigrationSwitch);
    EXPECT_EQ(gNumberOfMigrants, 12);
    EXPECT_EQ(gRandomBlocks, 1);
    EXPECT_EQ(gSetBlocks, 33);
    EXPECT_EQ(gFieldX, 3000);
    EXPECT_EQ(gFieldY, 1000);
    EXPECT_FALSE(gGraphics);
    std::filesystem::remove_all(folder);
    gWindowSeedSet = false;
}

// Save... checks the values as Run does: a value Load... would refuse is named
// in the error dialog, the focus goes to its field, and no file is written
// (the chooser never opens).
TEST_F(Settings, SaveRefusesWhatRunWouldRefuse) {
    RunSettings({[](GtkWidget* w) {
        struct Case {
            const char* key;
            const char* text;
            const char* message;
        } cases[] = {
            {"nRoduzuz", "1253", "Bad number of vobbles given (10-500)."},
            {kSeedKey, "12x", "Invalid Seed (a whole number 0-4294967295, or empty for a seed from the clock)."},
        };
        for (const Case& c : cases) {
            SetText(w, c.key, c.text);
            DialogSeen d;
            guint id = g_timeout_add(5, ReadAndDismiss, &d);
            gtk_button_clicked(GTK_BUTTON(FindButton(w, "Save\u2026")));
            if (!d.seen && d.tries < 400) g_source_remove(id);
            EXPECT_TRUE(d.seen) << c.key;
            EXPECT_EQ(d.message, c.message);
            EXPECT_EQ(FindWindow("Save Settings"), nullptr);
            EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(w)), GetData(w, c.key)) << c.key;
            // Run refuses the same value.
            EXPECT_EQ(ClickRun(w).message, c.message);
            SetText(w, c.key, c.key == kSeedKey ? "" : "200");
        }
        ClickExit(w);
    }});
}

// The seed field: empty gives a seed from the clock, a number seeds the run;
// Reset to defaults empties it and puts every input back to its default.
TEST_F(Settings, SeedFieldAndResetToDefaults) {
    gWindowSeedSet = true;
    gWindowSeedFixed = false;
    gWindowSeed = 4242;
    RunSettings({
        [](GtkWidget* w) {
            EXPECT_EQ(Text(w, kSeedKey), "4242");
            SetText(w, kSeedKey, "");
            gGTKAnswer = 0;
            EXPECT_FALSE(ClickRun(w).seen);
        },
    });
    EXPECT_FALSE(gWindowSeedSet);
    RunSettings({
        [](GtkWidget* w) {
            SetText(w, kSeedKey, "4294967295");
            SetText(w, "nRoduzuz", "77");
            SetActive(w, "bGraphics", false);
            SetActive(w, "bMigration", true);
            gtk_button_clicked(GTK_BUTTON(FindButton(w, "Reset to defaults")));
            EXPECT_EQ(Text(w, kSeedKey), "");
            EXPECT_EQ(Text(w, "nRoduzuz"), "200");
            EXPECT_TRUE(Active(w, "bGraphics"));
            EXPECT_FALSE(Active(w, "bMigration"));
            SetText(w, kSeedKey, "4294967295");
            gGTKAnswer = 0;
            EXPECT_FALSE(ClickRun(w).seen);
        },
    });
    EXPECT_TRUE(gWindowSeedSet);
    EXPECT_EQ(gWindowSeed, 4294967295u);
    gWindowSeedSet = false;
}

// Load... and Save... open in the output folder chosen in the window, showing
// settings files.
struct ChooserLook {
    const char* title;
    std::string folder;
    std::string filter;
    int tries = 0;
};

gboolean LookAtChooser(gpointer data) {
    ChooserLook* look = static_cast<ChooserLook*>(data);
    GtkWidget* dialog = FindWindow(look->title);
    if (!dialog) {
        if (++look->tries < 400) return TRUE;
        ADD_FAILURE() << "no chooser \"" << look->title << "\"";
        return FALSE;
    }
    // The chooser sets its folder up in the background.
    gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
    if (folder == nullptr && ++look->tries < 400) return TRUE;
    look->folder = folder != nullptr ? folder : "";
    g_free(folder);
    GtkFileFilter* filter = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(dialog));
    look->filter = filter != nullptr ? gtk_file_filter_get_name(filter) : "";
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    return FALSE;
}

TEST_F(Settings, ChoosersOpenInTheOutputFolderWithTheSettingsFilter) {
    const std::string folder = TempFolder();
    RunSettings({[&folder](GtkWidget* w) {
        ShowFolder(GetData(w, kFolderKey), folder);
        for (const auto& [button, title] : {std::pair{"Load\u2026", "Load Settings"},
                                            std::pair{"Save\u2026", "Save Settings"}}) {
            ChooserLook look;
            look.title = title;
            g_timeout_add(10, LookAtChooser, &look);
            gtk_button_clicked(GTK_BUTTON(FindButton(w, button)));
            EXPECT_EQ(look.folder, folder) << title;
            EXPECT_EQ(look.filter, "Settings files (*.txt)") << title;
        }
        ClickExit(w);
    }});
    std::filesystem::remove_all(folder);
}

// A bad file on Load: the error dialog names the file and the line; the fields
// stay as they were.
TEST_F(Settings, LoadingABadFileShowsWhereItIsWrong) {
    const std::string folder = TempFolder();
    struct Bad {
        const char* content;
        const char* message;  // after the path
    } cases[] = {
        {"nRoduzuz = 40\n\nnRodzuz = 30\n", ":3: unknown key \"nRodzuz\""},
        {"# x\nnRoduzuz = 5\n", ":2: Bad number of vobbles given (10-500)."},
        {"fSimEnd = 1\n", ":1: Invalid Output Step parameter (Simulation End must be a multiple of the Output Step)."},
    };
    std::vector<std::function<void(GtkWidget*)>> steps;
    for (const Bad& c : cases) {
        steps.push_back([&folder, c](GtkWidget* w) {
            const std::string path = folder + "/bad.txt";
            FILE* fp = std::fopen(path.c_str(), "w");
            std::fputs(c.content, fp);
            std::fclose(fp);
            SetText(w, "nRoduzuz", "123");
            DialogSeen d;
            d.title = "Settings File";
            guint id = g_timeout_add(5, ReadAndDismiss, &d);
            ClickChooserButton(w, "Load\u2026", "Load Settings", path);
            if (!d.seen && d.tries < 400) g_source_remove(id);
            EXPECT_TRUE(d.seen) << c.content;
            EXPECT_EQ(d.message, path + c.message);
            EXPECT_EQ(Text(w, "nRoduzuz"), "123");
        });
    }
    steps.push_back(ClickExit);
    RunSettings(steps);
    std::filesystem::remove_all(folder);
}

// ---- leaving ----

TEST_F(Settings, ExitAndTheCloseBoxLeaveWithAnswerTwo) {
    struct Way {
        const char* name;
        std::function<void(GtkWidget*)> leave;
    };
    const Way ways[] = {
        {"Exit Program", ClickExit},
        {"close box", PressCloseBox},
        {"Exit after a failed Run",
         [](GtkWidget* w) {
             SetText(w, "nReplicates", "0");
             ClickRun(w);
             EXPECT_EQ(gGTKAnswer, 1);
             ClickExit(w);
         }},
    };
    for (const Way& way : ways) {
        ReadData();
        size_t ran = RunSettings({[&way](GtkWidget* w) {
            SetText(w, "sFilename", "NotKept");
            way.leave(w);
        }});
        EXPECT_EQ(ran, 1u) << way.name;
        EXPECT_EQ(gGTKAnswer, 2) << way.name;
    }
    // Leaving commits nothing.
    ReadData();
    RunSettings({[](GtkWidget* w) {
        SetText(w, "sFilename", "NotKept");
        PressCloseBox(w);
    }});
    EXPECT_STREQ(gFile, "Sim1");
}

TEST_F(Settings, CloseBoxIsIgnoredWhileTheErrorDialogIsOpen) {
    size_t ran = RunSettings({[](GtkWidget* w) {
                                  SetText(w, "nRoduzuz", "5");
                                  // Pressed while the dialog holds the input: it must not end
                                  // the settings window underneath the dialog's own loop.
                                  static bool pressed;
                                  pressed = false;
                                  guint id = g_timeout_add(5, [](gpointer window) -> gboolean {
                                      if (!FindWindow("Invalid Input")) return TRUE;
                                      PressCloseBox(GTK_WIDGET(window));
                                      pressed = true;
                                      return FALSE;
                                  }, w);
                                  DialogSeen d = ClickRun(w);
                                  EXPECT_TRUE(d.seen);
                                  if (!pressed) g_source_remove(id);
                              },
                              [](GtkWidget* w) {
                                  EXPECT_NE(FindWindow(kSettingsTitle), nullptr);
                                  ClickExit(w);
                              }});
    EXPECT_EQ(ran, 2u);
}

// ---- the error dialog itself ----

TEST(ErrorDialogTest, OkDismissesItAndSetsTheAnswer) {
    gGTKAnswer = 0;
    DialogSeen d;
    g_timeout_add(5, ReadAndDismiss, &d);
    ErrorDialog("Something is wrong.", "Invalid Input", true);
    EXPECT_TRUE(d.seen);
    EXPECT_EQ(d.message, "Something is wrong.");
    EXPECT_TRUE(d.modal);
    EXPECT_TRUE(d.hasGrab);
    EXPECT_EQ(gGTKAnswer, 1);
    EXPECT_EQ(FindWindow("Invalid Input"), nullptr);
    EXPECT_EQ(gtk_grab_get_current(), nullptr);
}

TEST(ErrorDialogTest, WindowManagerCloseDismissesItLikeOk) {
    gGTKAnswer = 0;
    g_timeout_add(5, [](gpointer) -> gboolean {
        GtkWidget* dialog = FindWindow("Invalid Input");
        if (!dialog) return TRUE;
        PressCloseBox(dialog);
        return FALSE;
    }, nullptr);
    ErrorDialog("Close me.", "Invalid Input", true);
    EXPECT_EQ(gGTKAnswer, 1);
    EXPECT_EQ(FindWindow("Invalid Input"), nullptr);
}

TEST(ErrorDialogTest, IconIsAWhiteDiscWithARedMarkOnATransparentGround) {
    g_timeout_add(5, [](gpointer) -> gboolean {
        GtkWidget* dialog = FindWindow("Invalid Input");
        if (!dialog) return TRUE;
        std::vector<GtkWidget*> images = FindAll(dialog, GTK_TYPE_IMAGE);
        EXPECT_EQ(images.size(), 1u);
        if (images.size() == 1) {
            GdkPixmap* pixmap = nullptr;
            GdkBitmap* mask = nullptr;
            gtk_image_get_pixmap(GTK_IMAGE(images[0]), &pixmap, &mask);
            EXPECT_NE(mask, nullptr);
            if (pixmap) {
                int w = 0, h = 0;
                gdk_drawable_get_size(pixmap, &w, &h);
                EXPECT_EQ(w, 40);
                EXPECT_EQ(h, 40);
                GdkPixbuf* pixels = gdk_pixbuf_get_from_drawable(
                    nullptr, pixmap, gdk_drawable_get_colormap(dialog->window), 0, 0, 0, 0, 40, 40);
                auto at = [pixels](int x, int y) {
                    const guchar* p = gdk_pixbuf_get_pixels(pixels) +
                                      y * gdk_pixbuf_get_rowstride(pixels) +
                                      x * gdk_pixbuf_get_n_channels(pixels);
                    return (p[0] << 16) | (p[1] << 8) | p[2];
                };
                EXPECT_EQ(at(19, 15), 0xFF0000);  // the bar
                EXPECT_EQ(at(20, 28), 0xFF0000);  // the dot
                EXPECT_EQ(at(10, 20), 0xFFFFFF);  // the disc
                EXPECT_EQ(at(20, 25), 0xFFFFFF);  // between bar and dot
                g_object_unref(pixels);
            }
            if (mask) {
                GdkImage* bits = gdk_drawable_get_image(mask, 0, 0, 40, 40);
                EXPECT_EQ(gdk_image_get_pixel(bits, 0, 0), 0u);    // corner: transparent
                EXPECT_EQ(gdk_image_get_pixel(bits, 20, 2), 0u);   // above the disc
                EXPECT_NE(gdk_image_get_pixel(bits, 20, 20), 0u);  // inside the disc
                g_object_unref(bits);
            }
        }
        gtk_button_clicked(GTK_BUTTON(FindButton(dialog, "Ok")));
        return FALSE;
    }, nullptr);
    ErrorDialog("Look at the icon.", "Invalid Input", true);
}

// ---- readers and the missing key ----

TEST(Readers, ReadEntryTextLikeTheStandardParsers) {
    GtkWidget* entry = gtk_entry_new();
    g_object_ref_sink(entry);
    struct Case {
        const char* text;
        int whole;
        double real;
    };
    const Case cases[] = {
        {" 42abc", 42, 42}, {"3.5e1x", 3, 35}, {"", 0, 0}, {"-7", -7, -7}, {"x1", 0, 0},
        {"99999999999", 2147483647, 99999999999.0},
    };
    for (const Case& c : cases) {
        gtk_entry_set_text(GTK_ENTRY(entry), c.text);
        EXPECT_EQ(read_n(entry), c.whole) << c.text;
        EXPECT_EQ(read_d(entry), c.real) << c.text;
    }
    g_object_unref(entry);
}

TEST(ReadersDeathTest, AMissingKeyAbortsWithItsName) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    EXPECT_DEATH(GetData(window, "nNoSuchKey"), "No such data named ``nNoSuchKey''!");
    gtk_widget_destroy(window);
}

// ---- the numeric entry filters ----

// Types text key by key into the entry, each key going through the X server.
void Type(GtkWidget* entry, const char* text) {
    for (const char* c = text; *c; c++) {
        guint keyval = gdk_unicode_to_keyval(static_cast<guchar>(*c));
        EXPECT_TRUE(gtk_test_widget_send_key(entry, keyval, static_cast<GdkModifierType>(0)));
        Pump();
    }
}

// Pastes text at the cursor through the clipboard.
void Paste(GtkWidget* entry, const char* text) {
    gtk_clipboard_set_text(gtk_widget_get_clipboard(entry, GDK_SELECTION_CLIPBOARD), text, -1);
    g_signal_emit_by_name(entry, "paste-clipboard");
    Pump();
}

struct Filtered {
    const char* key;  // an integer or a real entry
    bool typed;       // typed key by key, else pasted at once
    const char* input;
    const char* kept;
    const char* start = "";  // the text before, with the cursor at `at`
    int at = 0;
};

const Filtered kFiltered[] = {
    {"nRoduzuz", true, "12a", "12"},     {"nRoduzuz", true, "a", ""},
    {"nRoduzuz", true, "-5", "5"},       {"nRoduzuz", false, "-5", "-5"},
    {"nRoduzuz", false, "12a", "12"},    {"nRoduzuz", false, "  7", "  7"},
    {"nRoduzuz", false, "   ", ""},      {"nRoduzuz", false, "3.7", "3"},
    {"fMutationRate", true, "0.", "0."}, {"fMutationRate", true, ".", ""},
    {"fMutationRate", true, "-", ""},    {"fMutationRate", true, "1e", "1"},
    {"fMutationRate", true, "1e5", "15"}, {"fMutationRate", false, "1e3", "1e3"},
    {"fMutationRate", false, "-0.5x", "-0.5"}, {"fMutationRate", true, "2.5.1", "2.51"},
    {"nCrossoverEvents", true, "4b", "4"},
    // A character that does not fit is refused where it is typed; the rest stays.
    {"nRoduzuz", true, "a", "12", "12", 0},   {"nRoduzuz", true, "x5", "152", "12", 1},
    {"fSimEnd", true, "x", "100", "100", 3},  {"fMutationRate", true, "-", "-0.5", "0.5", 0},
    {"fMutationRate", true, "e", "0.5", "0.5", 1},
    // An integer entry refuses a decimal point.
    {"nCrossoverEvents", true, "2.5", "25"},  {"nOutputPrint", true, ".0", "10", "1", 1},
    {"nFitnessCutoff", false, "2.5", "2"},
};

TEST_F(Settings, NumericEntriesKeepOnlyTheNumberTypedOrPasted) {
    RunSettings({[](GtkWidget* w) {
        for (const Filtered& f : kFiltered) {
            GtkWidget* entry = GetData(w, f.key);
            gtk_entry_set_text(GTK_ENTRY(entry), f.start);
            gtk_widget_grab_focus(entry);
            gtk_editable_set_position(GTK_EDITABLE(entry), f.at);
            if (f.typed)
                Type(entry, f.input);
            else
                Paste(entry, f.input);
            EXPECT_EQ(Text(w, f.key), f.kept) << (f.typed ? "typed " : "pasted ") << f.input
                                              << " into " << f.key << " holding " << f.start;
        }
        ClickExit(w);
    }});
}

}  // namespace

int main(int argc, char** argv) {
    // The file chooser records the files it opened in the user's data folder:
    // a folder of the test's own, which the machine's home may lack.
    char data[] = "/tmp/gui_settings_data.XXXXXX";
    const std::string dataHome = mkdtemp(data);
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    const int status = RunDisplayTests(argc, argv, "gui_settings");
    std::filesystem::remove_all(dataHome);
    return status;
}
