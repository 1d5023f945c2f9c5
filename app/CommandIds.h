#pragma once
// The program's command ids. Ribbon buttons, menu items and command events
// carry them as they are; a ribbon control whose id is 32767 or more takes a
// window id of its own (see CRibbonIndex), and is still found and commanded
// by the id given here.

// Framework commands.
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_SAVE_AS = 57604;
constexpr int ID_FILE_PRINT_SETUP = 57606;
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_FILE_PRINT_DIRECT = 57608;
constexpr int ID_FILE_PRINT_PREVIEW = 57609;
constexpr int ID_FILE_MRU_FILE1 = 57616;  // .. 57619: the four recent documents
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_UNDO = 57643;

// Application looks.
constexpr int ID_VIEW_APPLOOK_WIN_2000 = 205;
constexpr int ID_VIEW_APPLOOK_OFF_XP = 206;
constexpr int ID_VIEW_APPLOOK_WIN_XP = 207;
constexpr int ID_VIEW_APPLOOK_OFF_2003 = 208;
constexpr int ID_VIEW_APPLOOK_VS_2005 = 209;
constexpr int ID_VIEW_APPLOOK_VS_2008 = 210;
constexpr int ID_VIEW_APPLOOK_OFF_2007_BLUE = 215;
constexpr int ID_VIEW_APPLOOK_OFF_2007_BLACK = 216;
constexpr int ID_VIEW_APPLOOK_OFF_2007_SILVER = 217;
constexpr int ID_VIEW_APPLOOK_OFF_2007_AQUA = 218;
constexpr int ID_VIEW_APPLOOK_WINDOWS_7 = 219;
constexpr int ID_VIEW_APPLOOK_FIRST = 205;
constexpr int ID_VIEW_APPLOOK_LAST = 219;

// Home: Insert New Item.
constexpr int ID_ADD_PYRAMID = 40004;
constexpr int ID_ADD_SPHERE = 40005;
constexpr int ID_ADD_CUBE = 40006;
constexpr int ID_ADD_IMPORT = 40007;
constexpr int ID_ADD_CONE = 40009;
constexpr int ID_ADD_CYLINDER = 40026;
constexpr int ID_ADD_FILLED_CYLINDER = 40027;
constexpr int ID_ADD_IMPORT_PROP = 5305;
// Bound without a ribbon entry: a small blue filled cylinder, a connection
// in the tube style, an output container.
constexpr int ID_ADD_PRESET_FILLED_CYLINDER = 40010;
constexpr int ID_ADD_CONNECTION = 32870;
constexpr int ID_ADD_OUTPUT_CONTAINER = 60000;

// Home: Selected Object.
constexpr int ID_BUTTON_REPLACE_W_IMPORT = 6020;
constexpr int ID_BUTTON_CHANGE_COLOR = 6022;
constexpr int ID_BUTTON_SET_TEXTURE = 6023;
constexpr int ID_BUTTON_REMOVE_TEXTURE = 6024;
constexpr int ID_BUTTON_ALIGN = 6025;
constexpr int ID_ALIGN_TOP = 5322;
constexpr int ID_ALIGN_BOTTOM = 5323;
constexpr int ID_ALIGN_RIGHT = 5324;
constexpr int ID_ALIGN_LEFT = 5325;
constexpr int ID_ALIGN_FRONT = 5326;
constexpr int ID_ALIGN_BACK = 5327;
constexpr int ID_GRID_SNAP_BUTTON = 32856;
constexpr int ID_SNAP_X = 32857;
constexpr int ID_SNAP_Y = 32858;
constexpr int ID_SNAP_Z = 32859;
constexpr int ID_SNAP_XYZ = 32860;
constexpr int ID_SNAP_XY = 32861;
constexpr int ID_SNAP_TO_FLOOR = 32862;
constexpr int ID_BUTTON_FLIP_NORMALS = 6029;
constexpr int ID_FLIP_NORMALS_ALL = 6028;
constexpr int ID_FLIP_NORMALS_SOME = 32822;
constexpr int ID_PROPOGATE_POSITIONS_CHECK = 50101;
constexpr int ID_PRESERVE_ROTATION = 50100;

// Home: View Reset.
constexpr int ID_VIEW_RESET_FRONT = 6027;
constexpr int ID_VIEW_RESET_LEFT = 32809;
constexpr int ID_VIEW_RESET_BACK = 32808;
constexpr int ID_VIEW_RESET_RIGHT = 32810;
constexpr int ID_VIEW_RESET_TOP = 32811;

// Home: Views.
constexpr int ID_BUTTON_OBJECTS = 32812;
constexpr int ID_BUTTON_ANIMATIONS = 32813;
constexpr int ID_BUTTON_EXPORT_SELECTION = 6030;
constexpr int ID_GROUP_SELECTION_BUTTON = 5311;
constexpr int ID_UNGROUP_BUTTON = 5329;
constexpr int ID_LABELS = 32830;

// Bound without a ribbon entry: the fit-model-to-size toggle, the six
// interaction modes, the matrix box, the drawing to images.
constexpr int ID_TOGGLE_FIT_TO_SIZE = 32829;
constexpr int ID_INTERACTION_MODE_1 = 5307;
constexpr int ID_INTERACTION_MODE_2 = 5354;
constexpr int ID_INTERACTION_MODE_3 = 5306;
constexpr int ID_INTERACTION_MODE_4 = 5355;
constexpr int ID_INTERACTION_MODE_5 = 5309;
constexpr int ID_INTERACTION_MODE_6 = 5356;
constexpr int ID_SHOW_MATRIX_BOX = 6026;
constexpr int ID_DXF_TO_IMAGE = 32871;

// Animation Control: Animation Definition.
constexpr int ID_SELECTED_ANIMATION_COMBO = 32832;
constexpr int ID_RENAME_ANIMATION_EDIT = 32833;
constexpr int ID_SET_FRAMES_EDIT = 32834;
constexpr int ID_CREATE_NEW_ANIMATION = 32827;
constexpr int ID_RENAME_ANIMATION = 5321;
constexpr int ID_DELETE_ANIMATION = 32835;
constexpr int ID_COPY_CURRENT_ANIMATION = 32824;
constexpr int ID_RESCALE_ANIMATION_TO_100_PERCENT_BUTTON = 32850;
constexpr int ID_PLAY_ANIMATION_BUTTON = 32836;

// Animation Control: Sequence Definition.
constexpr int ID_INSERT_SEQUENCE_BUTTON = 32837;
constexpr int ID_INSERT_IN_PLACE_BUTTON = 32863;
constexpr int ID_INSERT_AT_END_BUTTON = 32864;
constexpr int ID_DELETE_SEQUENCE_BUTTON = 32848;
constexpr int ID_SET_PERCENTAGE_EDIT = 32839;
constexpr int ID_MOVE_SEQUENCE_LEFT_BUTTON = 32840;
constexpr int ID_MOVE_SEQUENCE_RIGHT_BUTTON = 32841;
constexpr int ID_SET_PERCENTAGE_BUTTON = 32847;
constexpr int ID_COPY_SEQUENCE_BUTTON = 32842;
constexpr int ID_PASTE_SEQUENCE_BUTTON = 5320;

// Dialogs and panes.
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDD_OBJECT_DEFINITION = 500;
constexpr int IDD_PASTE_BOX = 521;
constexpr int IDD_ANIMATION_CONTROLLER = 1911;

// Timers.
constexpr int ID_TIMER_ABOUT = 50000;
constexpr int ID_TIMER_PLAY = 888;
