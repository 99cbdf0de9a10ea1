/*
 * Names the integer ids by which commands travel: an item's id goes along a route of CCmdTarget
 * objects, and the first with a handler for that number runs it. The groups follow the window a
 * command belongs to, not numeric order. Handlers sit in maps keyed by these values, so two
 * commands sharing a number would replace each other on one target and be confused along a route;
 * keep each value distinct.
 */
#ifndef APP_COMMANDIDS_H
#define APP_COMMANDIDS_H

// Command ids of menus, toolbars and accelerators (resources/menus.txt),
// and the resource ids of the window kinds.

// Window kinds (menu, toolbar and string-table ids of each).
constexpr int IDR_MAINFRAME = 128;       // no child window: menu, toolbar, accelerators
constexpr int IDR_PROJECT = 129;         // the project window
constexpr int IDR_SCENARIO = 130;        // the scenario window
constexpr int IDR_PLOT = 101;            // chart windows

// Framework commands.
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
// CChildFrame handles this by closing itself, so its view is asked through CanCloseFrame and may
// refuse.
constexpr int ID_FILE_CLOSE = 57602;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_PRINT_SETUP = 57606;
// Chart frames register printing under CDisplayView's own ID_FILE_PRINT; the two constants must
// agree, or a command sent with this id misses the chart.
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_WINDOW_ARRANGE = 57649;
constexpr int ID_WINDOW_CASCADE = 57650;
constexpr int ID_WINDOW_TILE_HORZ = 57651;
constexpr int ID_WINDOW_TILE_VERT = 57652;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_HELP_FINDER = 57667;
constexpr int ID_CONTEXT_HELP = 57669;
constexpr int ID_HELP = 57670;
constexpr int ID_DEFAULT_HELP = 57671;
constexpr int ID_NEXT_PANE = 57680;
constexpr int ID_PREV_PANE = 57681;
constexpr int ID_VIEW_TOOLBAR = 59392;
constexpr int ID_VIEW_STATUS_BAR = 59393;
constexpr int ID_INDICATOR_CLOCK = 170;  // status-bar pane 4

// Application and main frame.
constexpr int ID_PROJECT_SAVE_AS = 32801;
constexpr int ID_DELETE_PROJECT = 32846;
constexpr int ID_WHATS_NEW = 32878;
constexpr int ID_CONTACT_US = 32880;
constexpr int ID_EXPORT_VAXO = 32925;

// Project window.
constexpr int ID_MET_GENERATE = 32792;
constexpr int ID_MET_EDIT = 32793;
// Its handler comes from RegisterBatchCommands, which has to run at start-up before the item can
// work.
constexpr int ID_BATCH_SIMULATIONS = 32805;
constexpr int ID_PROJECT_SUMMARY = 32837;
constexpr int ID_MET_FROM_MEASURED = 32941;
constexpr int ID_BRK_FROM_HOURLY = 32943;
constexpr int ID_BRK_FROM_MET = 32887;
constexpr int ID_PROJECT_PEST = 32946;
// The scenario list's popup menu (209).
constexpr int IDR_SCENARIO_LIST_POPUP = 209;
// The popup's ids skip 32858, so a range test over them would take in a number that names nothing
// here.
constexpr int ID_LIST_NEW_SCENARIO = 32855;
constexpr int ID_LIST_OPEN_SCENARIO = 32856;
constexpr int ID_LIST_DELETE_SCENARIO = 32857;
constexpr int ID_LIST_COPY_SCENARIO = 32859;
constexpr int ID_LIST_SET_DEFAULT_SCENARIO = 32860;

// Scenario window.
constexpr int ID_SITE_DESCRIPTION = 32779;
constexpr int ID_INITIAL_STATE = 32780;
constexpr int ID_RESIDUE_STATE = 32781;
constexpr int ID_MANAGEMENT_PRACTICES = 32782;
constexpr int ID_SELECT_OUTPUT = 32783;
constexpr int ID_BREAKTHROUGH_NODE = 32784;
constexpr int ID_DEBUGGING_FLAGS = 32785;
constexpr int ID_SHUTDOWN_COMPONENTS = 32786;
constexpr int ID_ITERATION_CONTROL = 32787;
constexpr int ID_WHAT_IF = 32799;
constexpr int ID_RUN_SCENARIO = 32800;
constexpr int ID_IMPORT_DAT_FILES = 32803;
constexpr int ID_NEW_SCENARIO = 32808;
constexpr int ID_SAVE_SCENARIO = 32809;
constexpr int ID_SAVE_SCENARIO_AS = 32810;
constexpr int ID_EXIT_SCENARIO = 32812;
constexpr int ID_AUTOPLOT = 32813;
constexpr int ID_INTERACTIVE_PLOTTING = 32814;
// Not the same id as ID_CLOSE_ALL_PLOTS, which the chart frames handle: a handler registered for
// one does not answer the other.
constexpr int ID_CLOSE_ALL_PLOTS_SCENARIO = 32842;
constexpr int ID_VIEW_OUTPUT_FILES = 32877;
constexpr int ID_DELETE_DSSAT_FILES = 32881;
constexpr int ID_EDIT_DSSAT = 32882;
constexpr int ID_EDIT_EXPERIMENTAL_DATA = 32883;
constexpr int ID_DELETE_EXPERIMENTAL_DATA = 32884;
constexpr int ID_PRMS_SNOW = 32886;
constexpr int ID_PEST_INPUT = 32907;
constexpr int ID_PEST_RUN = 32910;
constexpr int ID_RUN_WITH_UNCERTAINTY = 32923;
constexpr int ID_TIME_SERIES = 32927;
constexpr int ID_ONE_TO_ONE = 32928;
constexpr int ID_DIST_INPUT_RANGE = 32937;
constexpr int ID_DIST_INPUT_RUN = 32938;

// Chart window.
constexpr int ID_PLOT_EXIT = 32777;
// OpenChartWindow passes this from the chart's frame to its view through a guarded pointer, so
// once the view is gone the command does nothing.
constexpr int ID_CLOSE_ALL_PLOTS = 32844;

#endif
