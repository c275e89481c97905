// The settings window: nine framed sections of labelled inputs in one table,
// each input stored on the window under the key the settings table reads, and
// the Run Simulation and Exit Program buttons.
#include "settings/window/SettingsWindow.h"

#include <cstdio>

#include "model/Globals.h"

namespace {

// Tooltips indexed by the tip number each input passes to Register; index 0 is left empty and 1 to
// 35 follow the window's inputs, all nine resource rows sharing 24.
const char* const kTip[36] = {
    nullptr,
    "Uncheck this box to turn graphics off for quicker results.",
    "Change the filename for each set of runs, so you will not overwrite previously collected "
    "data. Use a filename of no more than 12 characters.",
    "Set the number of initial vobbles (10-500).",
    "Limit entry in the range [10-2000]. Use a multiple of 10 for the Stop Time. Note that each "
    "replicate run will take this amount of time to complete, so plan your simulation time for the "
    "time available to run the model.",
    "This is the approximate number of mutations per gamete at the time of meiosis (gamete "
    "formation). For example, an entry of 0.5 = approx. 1 mutation in 2 gametes, an entry of 2 = "
    "approx. 2 mutations per gamete, an entry of 0.01 = approx. 1 mutation per 100 gametes. Limit "
    "entry to range [0-5].",
    "The model can be run between 1 and 8 times. Data from multiple runs is formatted for analysis "
    "in the output files.",
    "This is the time increment for writing to the data files. Limit entry to the range [1-100] in "
    "multiples of 10. For example, you may set the Stop Time to 500 and this value to 20, which "
    "would write data out a total of 500/20 = 25 times. Make sure the number of outputs is less "
    "than 250, since most spreadsheet programs will choke on datasets with over 250 columns of "
    "data. Note that low values here result in frequent outputs of data, which provides a fine "
    "level of detail, but it also slows the model down. Higher values here write data less "
    "frequently, which speeds the model up, but it also provides less detail.",
    "This is the percentage chance that the field will be resupplied with resources each clock "
    "tick. For example, if set to 100, the field is reset every clock tick. If set to 25, it will "
    "be reset approximately every 4th clock tick. Limit entry to the range [1-100].",
    "For the Individual Data file(s) that detail individual vobbles from the simulations, you can "
    "set a cutoff to control which vobbles are written to the file. The cutoff is based on the "
    "number of offspring that vobbles produce (applies to both male/female vobbles). A setting of "
    "0 (zero) results in all vobbles' data written to the file(s). A value of 2 would result in "
    "data file(s) only containing vobbles that had 2 or more offspring during their lifetimes.",
    "This sets an upper limit on the lifetime of a vobble. Any vobbles that reach this age simply "
    "die of old age. Set to a value between 10 and 2000. To turn this feature off, simply set it to "
    "the Simulation Stop Time above.",
    "This parameter sets the approximate number of crossover events per gamete formed. Set to 0 "
    "(zero) for no crossover during meiosis. Limit entry to 0-10.",
    "This parameter sets the output print interval if the graphics are turned off. It has no "
    "bearing on the simulations - it only sets how frequently the model indicates how far along "
    "the simulation(s) have run. Set to 1, 5, 10, 50, or 100.",
    "This box enables/disables blocks on the field. Roduzuz cannot see through nor move through "
    "blocks in their world.",
    "This setting places the blocks evenly across the field. The number of blocks is determined "
    "automatically by the size of the field.",
    "This setting places the blocks randomly across the field. Enter the number of blocks to place "
    "below.",
    "If random block placement is chosen, you may enter the number of blocks here. Limit entry to "
    "values from 1 through 70% of the total available space, which can be calculated with this "
    "formula: Maximum Random Blocks = 0.00007 * Field size (length) * Field size (width).",
    "This is the basal metabolic energy use of a vobble in SHT energy units per turn.",
    "This energy use parameter is the amount of SHT energy units used per pixel of sight distance "
    "per turn for vobbles. The further vobbles can see, the more energy they burn. To turn this "
    "type of energy use off, set the value to 0 (zero).",
    "This is the amount of SHT energy units used per turn per speed class of the vobble. Faster "
    "vobbles burn more energy when they move than slow vobbles.",
    "This is a basic simulation information file that details the settings you used for the "
    "run(s). This file will be named with the Filename, which will also be part of any other data "
    "files selected below. As long as the Filename is changed for each set of runs, you will not "
    "lose any data, nor will you have any trouble distinguishing which files go with which runs.",
    "This is the population data file, which details the population-level metrics and population "
    "allele frequencies for the traits. The text file is delimited for use with any spreadsheet "
    "program.",
    "This file provides a measure of variation called the Coefficient of Variation (CV) in the "
    "metrics reported in the Trial Population Data file.",
    "This file details individual vobbles that lived during the simulation run(s). One file is "
    "generated for each replicate run. A wealth of data on the individuals is here for analysis.",
    "Make sure that the total number of resources entered in this section is less than 1000.",
    "Enable this feature to trigger a migration event. Migrants will be randomly generated and "
    "enter the model.",
    "This is the number of migrants that will be introduced.",
    "This is the time when the migration event will occur (10-2000). Make sure you select a time "
    "that is before the Simulation Stop Time.",
    "Select this option to turn on mate choice for vobbles that are more red than the average "
    "living vobble while the model runs. Turning on all three mate choice colors will result in "
    "males looking for darker females than average, but males may be so picky that the population "
    "crashes.",
    "Select this option to turn on mate choice for vobbles that are more green than the average "
    "living vobble while the model runs. Turning on all three mate choice colors will result in "
    "males looking for darker females than average, but males may be so picky that the population "
    "crashes.",
    "Select this option to turn on mate choice for vobbles that are more blue than the average "
    "living vobble while the model runs. Turning on all three mate choice colors will result in "
    "males looking for darker females than average, but males may be so picky that the population "
    "crashes.",
    "Enable this feature to trigger a bottleneck event during the simulation(s). When the "
    "bottleneck event occurs (entered below), some portion (entered below) will be randomly "
    "killed.",
    "This is the bottleneck time (10-2000). Make sure it occurs before the Simulation Stop Time.",
    "This is the percent of the population that will be killed at the bottleneck event time. Set "
    "to 1-99.",
    "This is the width of the field. Use 1000, 2000, or 3000.",
    "This is the length of the field. Use 1000, 2000, or 3000.",
};

// Every cell of the window is one cell wide and high, filled, padded 4 x 4.
void table_add(int column, int row, GtkWidget* table, GtkWidget* widget, int width, int height,
               int xPadding, int yPadding) {
    // Every cell expands and fills in both directions, so each widget takes its whole cell.
    GtkAttachOptions fill = static_cast<GtkAttachOptions>(GTK_EXPAND | GTK_FILL);
    gtk_table_attach(GTK_TABLE(table), widget, column, column + width, row, row + height, fill,
                     fill, xPadding, yPadding);
}

// Contents get 4 pixels of padding, while section frames are attached with 0, so the frame reaches
// its cell edges and the widgets sit inside it.
void Place(GtkWidget* table, GtkWidget* widget, int column, int row) {
    table_add(column, row, table, widget, 1, 1, 4, 4);
}

// Section headings sit near the left of their cell.
GtkWidget* CreateLabel2(const char* text) {
    GtkWidget* label = gtk_label_new(text);
    gtk_misc_set_alignment(GTK_MISC(label), 0.1, 0.5);
    return label;
}

// Right-aligned, so a row's label lies against its input in the next column.
GtkWidget* CreateLabel(const char* text) {
    GtkWidget* label = gtk_label_new(text);
    gtk_misc_set_alignment(GTK_MISC(label), 1.0, 0.5);
    return label;
}

// Unfiltered: used as is for the filename, and as the base of the numeric entries below.
GtkWidget* CreateTextEntry(const char* text) {
    GtkWidget* entry = gtk_entry_new();
    gtk_editable_set_editable(GTK_EDITABLE(entry), TRUE);
    gtk_entry_set_text(GTK_ENTRY(entry), text);
    return entry;
}

// The filter is connected with null data; CutToNumber blocks handlers by function and data, so
// this data must stay null for the block to match this handler.
GtkWidget* FilteredEntry(const char* text, void (*filter)(GtkWidget*, gpointer)) {
    GtkWidget* entry = CreateTextEntry(text);
    g_signal_connect(entry, "changed", G_CALLBACK(filter), nullptr);
    return entry;
}

// 32 bytes hold any int in %d.
GtkWidget* CreateIntegerEntry(int value) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    return FilteredEntry(text, integer_entry_changed);
}

// Six decimals, e.g. 0.5 shows as "0.500000". 512 bytes hold %f of any finite double, whose
// integer part has at most 309 digits.
GtkWidget* CreateRealEntry1(double value) {
    char text[512];
    std::snprintf(text, sizeof text, "%.6lf", value);
    return FilteredEntry(text, real_entry_changed);
}

// No decimals, rounded to nearest: 499.7 shows as "500".
GtkWidget* CreateRealEntry2(double value) {
    char text[512];
    std::snprintf(text, sizeof text, "%.0lf", value);
    return FilteredEntry(text, real_entry_changed);
}

// The window under construction; every input is stored on it under its key.
class Builder {
public:
    // window_ is where inputs are stored by key; table_ is where they are laid out.
    Builder(GtkWidget* window, GtkWidget* table) : window_(window), table_(table) {}

    // A section: its frame over the whole block of cells, then its heading.
    void Section(const char* heading, int column, int row, int columnEnd, int rowEnd) {
        // The frame covers columns column to columnEnd - 1 and rows row to rowEnd - 1; the heading
        // then takes the first cell of that block.
        table_add(column, row, table_, gtk_frame_new(nullptr), columnEnd - column, rowEnd - row, 0,
                  0);
        Place(table_, CreateLabel2(heading), column, row);
    }

    void Label(const char* text, int column, int row) {
        Place(table_, CreateLabel(text), column, row);
    }

    // g_object_set_data replaces an earlier widget under the same key, so every key must be used
    // once on the window or the earlier input becomes unreachable.
    void Input(GtkWidget* widget, int column, int row, const char* key, int tip) {
        Place(table_, widget, column, row);
        Register(widget, key, tip);
    }

    // A label in the cell before its input.
    void Row(const char* text, GtkWidget* input, int column, int row, const char* key, int tip) {
        Label(text, column, row);
        Input(input, column + 1, row, key, tip);
    }

    // The box starts checked or not from the current parameter.
    void Check(const char* text, bool active, int column, int row, const char* key, int tip) {
        GtkWidget* button = gtk_check_button_new_with_label(text);
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button), active);
        Input(button, column, row, key, tip);
    }

    // tip must index kTip (0 to 35).
    void Register(GtkWidget* widget, const char* key, int tip) {
        g_object_set_data(G_OBJECT(window_), key, widget);
        gtk_widget_set_tooltip_text(widget, kTip[tip]);
    }

    // Buttons are not registered under a key; the caller connects them through the returned
    // widget.
    GtkWidget* Button(const char* text, int column, int row) {
        GtkWidget* button = gtk_button_new_with_label(text);
        Place(table_, button, column, row);
        return button;
    }

    GtkWidget* table() const { return table_; }

private:
    GtkWidget* window_;
    GtkWidget* table_;
};

// Columns 0 and 1, rows 0 to 11; the graphics box shares the heading row, in column 1.
void AddGeneral(Builder& b) {
    b.Section("General", 0, 0, 2, 12);
    b.Check("Graphics Enabled", gGraphics, 1, 0, "bGraphics", 1);
    b.Row("Filename", CreateTextEntry(gFile), 0, 1, "sFilename", 2);
    b.Row("Number of Roduzuz", CreateIntegerEntry(gSetRoduzuz), 0, 2, "nRoduzuz", 3);
    b.Row("Simulation End", CreateRealEntry2(gStopTime), 0, 3, "fSimEnd", 4);
    b.Row("Mutation Rate", CreateRealEntry1(gMutationRate), 0, 4, "fMutationRate", 5);
    b.Row("Number of Replicates", CreateIntegerEntry(gReplicates), 0, 5, "nReplicates", 6);
    b.Row("Output Step", CreateIntegerEntry(gOutputStep), 0, 6, "nOutputStep", 7);
    b.Row("Supply Rate (%)", CreateRealEntry2(gSupplyRate), 0, 7, "fSupplyRate", 8);
    b.Row("Individual Fitness Cutoff", CreateIntegerEntry(gFitnessOutput), 0, 8,
          "nFitnessCutoff", 9);
    b.Row("Maximum Lifespan", CreateRealEntry2(gLifeSpan), 0, 9, "fMaxLifespan", 10);
    // Two whole-number settings shown and filtered as reals without decimals.
    b.Row("Crossover Events", CreateRealEntry2(gCrossoverEvents), 0, 10, "nCrossoverEvents", 11);
    b.Row("Output Print Interval", CreateRealEntry2(gOutputPrint), 0, 11, "nOutputPrint", 12);
}

// Rows 12 to 14; the enable box again shares the heading row.
void AddBlocks(Builder& b) {
    b.Section("Blocks", 0, 12, 2, 15);
    b.Check("Blocks Enabled", gBlocksSwitch, 1, 12, "bBlocksSwitch", 13);
    b.Label("Block Placement", 0, 13);
    GtkWidget* box = gtk_hbox_new(FALSE, 2);
    // Even starts a new radio group and Random joins it, so activating one deactivates the other.
    GtkWidget* even = gtk_radio_button_new_with_label(nullptr, "Even");
    GtkWidget* random =
        gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(even), "Random");
    // gRandomBlocks 0 selects Even, any other value Random.
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(gRandomBlocks == 0 ? even : random), TRUE);
    gtk_box_pack_start(GTK_BOX(box), even, TRUE, TRUE, 5);
    gtk_box_pack_start(GTK_BOX(box), random, TRUE, TRUE, 5);
    // The box is only laid out; each radio button is registered on its own so the table reads each
    // toggle under its key.
    Place(b.table(), box, 1, 13);
    b.Register(even, "bBlocksEven", 14);
    b.Register(random, "bBlocksRandom", 15);
    b.Row("Number of Blocks", CreateIntegerEntry(gSetBlocks), 0, 14, "nBlocksNumber", 16);
}

// Heading in row 15, the three costs in rows 16 to 18.
void AddEnergyCosts(Builder& b) {
    b.Section("Energy Costs", 0, 15, 2, 19);
    b.Row("Energy Cost: Basal", CreateRealEntry1(gEnergyCostBasal), 0, 16, "fEnergyBasal", 17);
    b.Row("Energy Cost: Sensing", CreateRealEntry1(gEnergyCostSensing), 0, 17, "fEnergySensing",
          18);
    b.Row("Energy Cost: Movement", CreateRealEntry1(gEnergyCostMovement), 0, 18,
          "fEnergyMovement", 19);
}

// The boxes are shown in a different order from the gFileOut indexes: index 2 first, then 0, 1 and
// 3.
void AddOutputFiles(Builder& b) {
    b.Section("Output Files", 4, 0, 5, 5);
    b.Check("Information File on Run", gFileOut[2], 4, 1, "bInfoFile", 20);
    b.Check("Trial Population Data", gFileOut[0], 4, 2, "bTrialPopData", 21);
    b.Check("Trial Population Data (CV)", gFileOut[1], 4, 3, "bTrialPopDataCV", 22);
    b.Check("Individual Data", gFileOut[3], 4, 4, "bIndividualData", 23);
}

// kLabel and kKey are read in step with gSetResources, so index i of all three is the same
// resource.
void AddResources(Builder& b) {
    static const char* const kLabel[9] = {"LNG Small", "LNG Medium", "LNG Large",
                                          "SHT Small", "SHT Medium", "SHT Large",
                                          "STR Small", "STR Medium", "STR Large"};
    static const char* const kKey[9] = {"nLNGSmall", "nLNGMedium", "nLNGLarge",
                                        "nSHTSmall", "nSHTMedium", "nSHTLarge",
                                        "nSTRSmall", "nSTRMedium", "nSTRLarge"};
    b.Section("Resources", 2, 0, 4, 10);
    // Rows 1 to 9, below the heading in row 0, all with tip 24.
    for (int i = 0; i < 9; i++)
        b.Row(kLabel[i], CreateIntegerEntry(gSetResources[i]), 2, i + 1, kKey[i], 24);
}

// Rows 10 to 12; the enable box shares the heading row, in column 3.
void AddMigration(Builder& b) {
    b.Section("Migration", 2, 10, 4, 13);
    b.Check("Migration Enabled", gMigrationSwitch, 3, 10, "bMigration", 25);
    b.Row("Number of Migrants", CreateIntegerEntry(gNumberOfMigrants), 2, 11, "nMigrantNumber",
          26);
    b.Row("Migrant Time", CreateRealEntry2(gMigrantTime), 2, 12, "fMigrantTime", 27);
}

// Red and Green stack in column 2; Blue sits in column 3 beside Red.
void AddMateChoice(Builder& b) {
    b.Section("Mate Choice", 2, 13, 4, 16);
    b.Check("Red", gMateColor1, 2, 14, "bMateRed", 28);
    b.Check("Green", gMateColor2, 2, 15, "bMateGreen", 29);
    b.Check("Blue", gMateColor3, 3, 14, "bMateBlue", 30);
}

// Rows 16 to 18, laid out like Migration.
void AddBottleneck(Builder& b) {
    b.Section("Bottleneck", 2, 16, 4, 19);
    b.Check("Bottleneck Enabled", gBottleneckSwitch, 3, 16, "bBottleneck", 31);
    b.Row("Bottleneck Time", CreateRealEntry2(gBottleneckTime), 2, 17, "fBottleneckTime", 32);
    b.Row("Bottleneck Percent", CreateRealEntry2(gBottleneckPercent), 2, 18,
          "fBottleneckPercent", 33);
}

// Keeps GTK's default centring in its cell, unlike CreateLabel: used where a label stands above
// its input in the same column.
GtkWidget* PlainLabel(const char* text) {
    GtkWidget* label = gtk_label_new(text);
    gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_LEFT);
    return label;
}

void AddFieldSize(Builder& b) {
    // The Width entry shows gFieldX and the Length entry gFieldY, although the
    // table stores Length into gFieldX; both start at the same value.
    b.Section("Field Size", 4, 5, 5, 10);
    // Labels and inputs alternate down column 4, rows 6 to 9.
    Place(b.table(), PlainLabel("Width"), 4, 6);
    b.Input(CreateIntegerEntry(gFieldX), 4, 7, "nWidth", 34);
    Place(b.table(), PlainLabel("Length"), 4, 8);
    b.Input(CreateIntegerEntry(gFieldY), 4, 9, "nLength", 35);
}

}  // namespace

// gGTKAnswer is reset so that a close without any handler running still reads as 0.
bool OptionsScreen() {
    gGTKAnswer = 0;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Roduzuz! Settings");
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_container_set_border_width(GTK_CONTAINER(window), 2);

    // Column 4 holds Output Files, Field Size and, in rows 17 and 18, the two buttons.
    GtkWidget* table = gtk_table_new(25, 26, FALSE);
    gtk_container_add(GTK_CONTAINER(window), table);

    // The sections only add cells to the table and keys to the window, so their order here does
    // not change the layout.
    Builder b(window, table);
    AddGeneral(b);
    AddBlocks(b);
    AddEnergyCosts(b);
    AddOutputFiles(b);
    AddResources(b);
    AddMigration(b);
    AddMateChoice(b);
    AddBottleneck(b);
    AddFieldSize(b);
    GtkWidget* run = b.Button("Run Simulation", 4, 17);
    GtkWidget* exit = b.Button(" Exit Program ", 4, 18);

    // Handlers are connected after every input is registered, so no handler can run on a window
    // still missing keys.
    g_signal_connect(window, "delete-event", G_CALLBACK(exit_clicked), nullptr);
    g_signal_connect(run, "clicked", G_CALLBACK(run_clicked), window);
    g_signal_connect(exit, "clicked", G_CALLBACK(exit_clicked), nullptr);

    gtk_widget_show_all(window);
    // Blocks until actionOptions or exit_clicked calls gtk_main_quit.
    gtk_main();
    // The pending events are then drained so the destroyed window is actually taken off screen
    // before control returns to the run.
    gtk_widget_destroy(window);
    while (gtk_events_pending()) gtk_main_iteration();
    return gGTKAnswer != 0;
}

// The window reaches actionOptions as its data, which is how WindowSource finds the inputs.
gboolean run_clicked(GtkWidget* button, gpointer window) {
    actionOptions(button, window);
    gGTKAnswer = 1;
    return TRUE;
}

// Also the close box's handler: returning TRUE keeps GTK from destroying the
// window, which OptionsScreen destroys itself once the loop has ended.
gboolean exit_clicked(GtkWidget*, gpointer) {
    // Ends the same loop as a successful Run; only gGTKAnswer 2 tells the caller the user left.
    gtk_main_quit();
    gGTKAnswer = 2;
    return TRUE;
}
