/*
 * Holds the help texts of the command line program and puts them together per command. Passages
 * that several commands share are separate pieces, so that one wording serves them all; each
 * command's function joins its own introduction with the pieces for the options it takes, and
 * commandHelp picks the function by name. Pieces end in a line end, and the "\n" between two of
 * them makes a blank line. The joined std::string pieces are built at program start in the order
 * they stand here, so a piece must come after those it uses, and no help may be asked for before
 * that.
 */
#include "cli/helptext.h"

namespace vantle::cli {

namespace {

// Describes the five options of inputOptions(). Descriptions start after 20 characters in the
// option lists; an option too long for that puts its description on the next line. A raw literal
// ends at a closing parenthesis followed directly by a double quote, so that pair cannot appear in
// the text; the inch marks here are fine because the quote comes first.
constexpr const char* kInputs = R"(Inputs (the window's defaults unless given: 100 mm wafer, no edge loss,
1000 x 1000 um chips, offset 0,0, steps 100,100, yield 100):
  --settings [FILE] start from a settings file of the window program, read as
                    the window reads it when it starts; without FILE the
                    window's own: vantle.ini beside this program when its
                    folder is writable, else $XDG_CONFIG_HOME/vantle/vantle.ini
                    (~/.config/vantle/vantle.ini)
  --wafer MM        wafer diameter in millimetres, to 0.1 mm (1 to 32670)
  --item N          one of the window's wafer sizes: 0 = 50.8 mm (2"),
                    1 = 76.2 mm (3"), 2 = 100, 3 = 125, 4 = 150, 5 = 200,
                    6 = 300 mm
  --edge MM         edge loss in millimetres, to the micrometre (0 to the
                    wafer radius); whole millimetres give the window's wafer
  --yield PERCENT   yield applied to the shown number of chips (0 to 100)
)";

// Stands after the option list in the help of every command. By these rules "1.5x3mm" is 1500 by
// 3000 um, and 0.0005 mm is refused because it comes to half a micrometre.
constexpr const char* kUnits = R"(Every length takes a unit, um or mm ("1.5x3mm", "2.5mm", "80um"); a bare
number is in millimetres for --wafer and --edge and in micrometres for the
rest. A length must come to whole micrometres. Pairs take "x", "X" or ","
between X and Y, or one length for both; a unit after Y alone also applies
to X, and a unit after X alone is refused ("1mm,2" must be "1mm,2mm" or
"1,2mm").
)";

// Has no heading of its own, because kPlanningGeometry and kPlanning each put a different one
// before it. Together with the four yield and cost options in kPlanning and --align in kAlign it
// covers planningOptions(); a new option there needs its text in one of these.
constexpr const char* kPlanningGeometryOptions = R"(  --scribe X,Y      scribe lane between dies, um (0 to 32670); the pitch is the
                    die plus the scribe and the die sits centred in its pitch
                    cell. --chip stays the die; offsets and steps are of the
                    pitch grid
  --flat LENGTH[@ANGLE]
                    a primary flat of that chord length, um (1 to the wafer
                    diameter less 1 um), at ANGLE as prober maps give it:
                    0 top (+Y), 90 right (+X), 180 bottom (-Y, the default),
                    270 left (-X); the edge loss applies along it as along
                    the rim. semi: the standard length of the wafer (50.8 mm:
                    15.88 mm, 76.2: 22.22, 100: 32.5, 125: 42.5, 150: 57.5 mm)
  --secondary-flat LENGTH@ANGLE
                    a second flat beside --flat, at another of the four
                    angles; the edge loss applies along it too
  --notch-keepout DEPTH
                    no die within DEPTH of the wafer's edge at the notch, um
                    (1 to the wafer radius): a line across the wafer,
                    measured inward from the wafer's own rim along the
                    notch's radius (without --notch at the bottom, along
                    +Y); the edge loss is not added to it
  --notch [ANGLE]   a V notch in the rim, 90 degrees wide and 1 mm deep
                    (SEMI M1 for 200 and 300 mm), its apex on the wafer's
                    radius at ANGLE: 0 top, 90 right, 180 bottom (the
                    default), 270 left. It is cut from the wafer: a die that
                    shares area with the V is not whole, a cell is across the
                    edge where it reaches into the V, and a die wholly in the
                    V touches no wafer. The edge loss does not follow the V:
                    the usable region is the usable disc less the V and the
                    zone. Not with --flat; --notch-keepout goes to its side
  --notch-zone R    no whole die within R of the notch's apex, um (0 to the
                    wafer radius): a die reaching into the disc of R around
                    the apex is not whole; one that only touches its circle
                    is. Needs --notch
)";

// The geometry of production planning alone, for the dies command.
const std::string kPlanningGeometry =
    std::string("Production planning (at their defaults every die is the window's):\n") + kPlanningGeometryOptions;

// As an example of the formulas, a die of 1 cm2 at D0 = 0.5 yields 0.607 by poisson, 0.619 by
// murphy, 0.667 by seeds, 0.493 by moore and 0.640 by negative-binomial with alpha 2. With 600
// whole dies, --yield 90 and poisson the product is 327.5, truncated to 327 good dies.
const std::string kPlanning =
    std::string("Production planning (at their defaults every number is the window's):\n") + kPlanningGeometryOptions +
    R"(  --defect-density D0
                    defects per cm2 on the die area A (cm2), for the die yield
  --yield-model M   poisson (the default)    Y = exp(-A D0)
                    murphy                   Y = ((1 - exp(-A D0)) / (A D0))^2
                    seeds                    Y = 1 / (1 + A D0)
                    moore                    Y = exp(-sqrt(A D0))
                                             (Seeds' model in some texts)
                    negative-binomial        Y = (1 + A D0 / alpha)^-alpha
  --cluster ALPHA   the clustering alpha of the negative binomial (above 0)
  --wafer-cost AMOUNT
                    cost per whole die and per good die, in the unit of AMOUNT

A die is whole when the die itself (not its cell) passes the window's corner
test on the usable wafer and lies inside every flat's and the notch's line. A die
is partial when its cell reaches into the usable region without the die
being whole; dies across the edge are those whose cell crosses the wafer's
physical edge. Good dies = Trunc(whole x yield % / 100 x Y), truncated as the
window truncates its number of chips; the --yield percentage multiplies (other
losses). Inputs beyond the window's add their columns to the CSV records.
)";

// Kept apart from --field-offset and --max-field so that kSearchField can leave the offset out.
constexpr const char* kFieldOption = R"(Exposure fields (a scanner exposes a field of several dies per shot):
  --field CxR       a field of C x R pitch cells of the die grid (1 to 10000
                    each); the text shows its size in mm
)";

// The ranges stop below C and R because a shift by a whole field gives the same boundaries again:
// with 3 columns per field, I = 3 would equal I = 0.
constexpr const char* kFieldOffset = R"(  --field-offset I,J
                    shift the field boundaries I columns and J rows along the
                    die grid (0 <= I < C, 0 <= J < R; the default 0,0 puts a
                    boundary at the grid's first column and row)
)";

// The value replaces the built-in limit, so it can raise it as well as lower it. readField reads a
// bare pair as millimetres. The default named here is plain text, not taken from kLargestFieldXUm
// and kLargestFieldYUm, so a change to those must be repeated here.
constexpr const char* kMaxField = R"(  --max-field WxH   the largest field, mm (the default 26x33); a larger field
                    is an error
)";

// The options for a fixed grid offset, where the user may place the field boundaries.
const std::string kFieldOptions = std::string(kFieldOption) + kFieldOffset + kMaxField;

// A piece of its own because only count and optimize use this meaning; dies describes the same
// option in kProberMap, where it changes how dies are written.
constexpr const char* kFullShotsOnly = R"(  --full-shots-only count only the dies of full shots in the good dies and
                    the cost, for a process that exposes no partial field
)";

// Starts with a line end, which sets it off from the options before it. The div and mod here round
// down, unlike / and % in C++. With C = 3 and I = 0, die column 0 gives -1 div 3 + 1 = 0 and place
// 3, so it is the last column of the field to the left; truncation would put it in field 1. With I
// = 1, die column 3 is place 1 of field 2.
constexpr const char* kFieldDefinitions = R"(
The die at column c, row r (from 1) lies in field column (c - 1 + I) div C + 1
and field row (r - 1 + J) div R + 1 (0 for a field left of or below the
first), at place (c - 1 + I) mod C + 1, (r - 1 + J) mod R + 1 within it. A
field is always C x R cells, even at the grid's edge. Shots are the fields
holding at least one whole die; a full shot holds C x R whole dies, a partial
shot fewer; coverage shots are the fields that reach the usable circle at all,
as a fab exposing the whole wafer needs. The whole chips stay the grid's.
)";

// For map and dies, whose help does not offer --full-shots-only as a counting rule.
const std::string kField = kFieldOptions + kFieldDefinitions;
// For count. The option lines have to precede the definitions, so kFullShotsOnly goes between the
// two instead of being added to kField.
const std::string kCountField = kFieldOptions + kFullShotsOnly + kFieldDefinitions;

// A field of 2 x 3 cells means six field offsets to try at every grid offset. If two candidates
// both hold 600 whole dies, one in 70 shots and the other in 68, the second wins; the order of the
// search decides only when both numbers are equal.
constexpr const char* kFieldSearch = R"(
With --field the search tries every field offset at every grid offset: the
best has the most whole dies (with --full-shots-only the most dies in full
shots), then the fewest shots; among equals the first in the search's order,
the grid offsets as above and at each the field offsets by I, then by J, from
0. The exposure field's offset shown is the one found; the shots and the
planning figures are those of count there. Best whole chips are the whole
dies at the best, and the plateau, the margins and the robust offset count
the offsets that give the same dies and shots; the robust offset's field
offset is the first best there. --field-offset is not taken.
)";
// For optimize. It leaves out kFieldOffset, because readSearchedField refuses --field-offset
// together with --field.
const std::string kSearchField = std::string(kFieldOption) + kMaxField + kFullShotsOnly + kFieldDefinitions + kFieldSearch;

// Used by count, map and dies, which work at one grid offset. optimize and sweep search for the
// offset, so their help leaves it out.
constexpr const char* kAlign = R"(  --align corner|die|street
                    corner: the offsets as given (the default); die: a die
                    centre on the wafer centre; street: a crossing of the
                    streets on the wafer centre (to the micrometre below).
                    X,Y for each axis its own, e.g. die,street. Any but
                    corner excludes --offset
)";

// Follows kAlign in count's help only and adds two more values to the same option. It brings its
// own --step and --jobs, since those matter to count only when it runs the search.
constexpr const char* kCountAlign = R"(  --align best|robust
                    count also takes the offsets of optimize's search at the
                    steps: best, its first best offset; robust, its robust
                    offset (see vantle-cli help optimize). Both exclude
                    --offset; with --field the search chooses the field
                    offset too, as optimize does, and excludes --field-offset
  --step X,Y        offset steps of that search in micrometres (1 to the
                    pitch); one number for both
  --jobs N          threads for the search (default: every core)
)";

// Left out of sweep's help, where the sizes come from --area and --ratio or from --chips.
constexpr const char* kChip = R"(  --chip XxY        chip size in micrometres (10 to the wafer diameter); one
                    number for a square chip
)";

constexpr const char* kOffset = R"(  --offset X,Y      grid offset in micrometres (0 to the chip size, or the
                    pitch with a scribe lane): where the grid's first lines
                    lie, measured from the bottom left corner of the usable
                    circle's bounding square (the wafer less the edge loss),
                    x to the right and y up
)";

// For the commands that always search, optimize and sweep. readJobs takes 1 to 1024 threads and
// falls back on defaultJobs().
constexpr const char* kStep = R"(  --step X,Y        offset steps of the search in micrometres (1 to the chip
                    size); one number for both
  --jobs N          threads for the search (default: every core); the result
                    is the same for any number
)";

// Covers the eight options of outputOptions(), so a change there belongs here too. The defaults it
// names have to agree with the format each command gives readOutputStyle as byDefault. The default
// of dies is told in that command's own text, and map does without this piece because it writes a
// picture through --out.
constexpr const char* kOutput = R"(Output:
  --text            aligned text (the default of count and optimize)
  --csv             comma-separated records with LF line ends (the default of
                    sweep); count and optimize give the columns of the
                    window's log file
  --crlf            with --csv: CR LF line ends, the window's log lines exactly
  --header          with --csv: the header line first
  --json            one JSON document: an object, or an array for a list
  --json-lines      one JSON object per line, each written as it is known
  --output FILE     write to FILE instead of standard output ("-"); a file is
                    replaced only when the command succeeds
  --append          with --output: append whole records to FILE, with the
                    line ends FILE already has (the window's log: CR LF; a
                    new or empty file: LF unless --crlf)
)";

// Closes the help of each command, so the meaning of the exit status is worded once for all of
// them.
constexpr const char* kExit = R"(Exit status: 0 done; 2 a bad option or value, or inputs the window would not
calculate (the message names the option, or --settings and the keys of values
read from a settings file); 1 a failure while working, such as a file that
cannot be written.
)";

// The only help with kCountAlign and kCountField, since count can fix an offset or let a search
// choose one. The offset from centre it explains is the usable radius less the grid offset, taken
// modulo the pitch: with a 100 mm wafer, 0.25 mm edge loss, offset 0 and a pitch of 1000 um, 49750
// leaves 750; offset 750 would bring it to 0.
std::string countHelp()
{
    // The first literal is wrapped in std::string so that each + joins strings; two plain literals
    // or pointers cannot be added. The same holds in the other help functions.
    return std::string(R"(Usage: vantle-cli count [options]

Counts the chips that lie wholly on the usable wafer for one grid offset, as
the window's Calculate does, and shows the whole chips, the number of chips
with the yield applied, the effective wafer size and area, the grid's offset
from the wafer centre and the columns and rows of the grid; then the partial
dies and the dies across the edge, and with a defect density or a wafer cost
the die yield, the good dies and the cost per die.

The offset from center is how far the wafer centre lies to the right of and
above the nearest grid lines at or below and left of it, in um (0 up to the
pitch): 0,0 with a crossing of the streets on the centre, half a pitch with
a die centre there, at any edge loss.

)") + kInputs + kChip + kOffset + kAlign + kCountAlign + "\n" + kUnits + "\n" + kPlanning + "\n" + kCountField + "\n" + kOutput + "\n" + kExit;
}

// Describes --offset and --placements within its introduction, because both have a meaning here
// that the shared pieces do not give. kChip and kStep follow, but not kAlign, as the fixed
// alignments appear among the placements anyway.
std::string optimizeHelp()
{
    // The two kinds of margin end at different points. Suppose that, at one Y and a step of 100
    // um, the offsets X = 200 to 600 reach the best and 100 and 700 do not. The first best is 200
    // and its plateau margin in +X is 400, up to the last offset that still reaches it. The robust
    // margins run to the first miss: for 400 they are 300 on both sides, for 200 only 100 in -X,
    // so along X 400 is the robust one.
    return std::string(R"(Usage: vantle-cli optimize [options]

Searches every grid offset on the raster of the steps within one chip pitch,
as the window's Optimize does, and shows the best number of whole chips, the
first offset that reaches it (X offsets first, then Y), the number of offsets
tried and the time taken. A progress bar appears on standard error when it is
a terminal and the search takes more than a moment.

The plateau of the best: how many offsets of the raster reach the best count,
and the margin around the offset shown, in um: how far it moves along the
raster in -X, +X, -Y and +Y while every offset passed still reaches the best.
As the first best is shown, -X and -Y are 0. CSV gives these five in columns
after the window's log record (not in CR LF records, which are lines of the
window's log). Any step down to 1 um is searched in full.

It also shows what the fixed alignments give, a die centre or a street
crossing on the wafer centre, so that the gain of the search is visible, and
the planning figures of count at the best offset; with planning inputs CSV
ends in these two counts (DieCentred, StreetCentred), as sweep's does. With a
scribe lane, a flat or a notch, every offset of the raster is counted with
the planning count; a notch (--notch) takes its dies off each offset's count.

The robust offset: among the offsets that reach the best, the one farthest
from any offset of the raster that does not, a placement that holds when the
grid lands a little off. Its margins, in um, are the distances to the
nearest offset of the raster in -X, +X (same Y), -Y and +Y (same X) that
misses the best; it has the largest of the smallest margins, the first in
the search's order among equals. Offsets repeat with the pitch, so the raster
wraps around: going -X from offset 0, the raster's last offsets follow a
pitch lower (the offset of a whole pitch, where the step divides the pitch,
lies at 0 from offset 0). With no such offset on its line a margin is the
whole pitch. CSV gives RobustOffsetX, RobustOffsetY and the four
RobustMargin columns after the plateau's (not in CR LF records).

Then the placements side by side: corner (the offsets given, --offset or
the settings' offsets), die (die-centred), street (street-centred), best and
robust, each with its offset, whole dies, partial dies, good dies and, with
a wafer cost, the cost per good die; in JSON the array "placements". The
names are those of count --align.

  --offset X,Y      the offsets of the corner placement (0 to the pitch)
  --placements      with --csv: the placements instead of the record, one row
                    each: Placement,OffsetX,OffsetY,WholeDies,PartialDies,
                    GoodDies,CostPerGoodDie (the cost empty without a wafer
                    cost or good dies)

)") + kInputs + kChip + kStep + "\n" + kUnits + "\n" + kPlanning + "\n" + kSearchField + "\n" + kOutput + "\n" + kExit;
}

// Takes kStep but neither kChip nor kOffset, since the sizes are a series and the offset is found
// for each. No field piece is joined either, in keeping with the text's statement that --field is
// not taken.
std::string sweepHelp()
{
    // An area of 100 mm2 is 100000000 um2, so ratio 2 gives X = Round(7071.07) = 7071 and Y =
    // Round(14142.14) = 14142. The lists multiply: three wafers, the three edge losses of 0:5:2.5
    // and two scribe lanes make 18 rows for every chip size.
    return std::string(R"(Usage: vantle-cli sweep --area MM2 --ratio FROM:TO:STEP [options]
       vantle-cli sweep --chips XxY[,XxY...] [options]

Optimises the offset, as optimize does, for each of a series of chip sizes and
writes one row per size, in the order given; the default output is CSV with
the columns of the window's log file (the offsets are the best offset, the
last column the optimised number of chips with the yield applied).

  --area MM2        chip area in whole square millimetres (1 to the square of
                    the wafer diameter in mm, the largest chip's area)
  --ratio F:T:S     aspect ratios Y/X from F to T by S, both ends included
  --chips LIST      chip sizes in micrometres instead, as XxY,XxY,...

The chip size of each ratio r comes from the area A (in square micrometres)
the way the window's area/ratio button computes it: X = Round(sqrt(A / r)),
Y = Round(sqrt(r x A)), with r read as the window reads its ratio field (stored
as a 48-bit real) and Round taking halves to even. Every size must lie within
the window's chip-size limits. The planning inputs apply to every row;
--flat semi takes each wafer's standard flat, and the text shows it in a
column of its own where it varies. Text ends with the best row, naming its
flats or notch. Exposure fields (--field) are not taken.

--wafer, --edge and --scribe take lists and ranges too, e.g. --wafer
100,150,200 --edge 0:5:2.5 --scribe 0,50x50 (a unit after a range goes with
each value; X,Y alone is one scribe lane, write XxY in a list): every wafer,
edge loss and scribe lane with every size, in this order, the sizes
innermost. The text then shows what varies in columns of its own. The best
row is the one with the most whole chips, the first of equals.

)") + kInputs + kStep + "\n" + kUnits + "\n" + kPlanning + "\n" + kOutput + "\n" + kExit;
}

// Leaves out kOutput, because --out, --format and --size take its place. kField is used rather
// than kCountField, so --full-shots-only is not offered here.
std::string mapHelp()
{
    // The default size is held between two limits: 50 cells along a side would give 200 pixels and
    // are raised to 400, 300 cells give 1200, and 2000 cells would give 8000 and are cut to 4096.
    // At 4096 pixels a grid of 3000 cells has about 1.4 pixels a cell, under the 2 needed for grid
    // lines.
    return std::string(R"(Usage: vantle-cli map --out FILE [--size N] [--caption] [--window-picture] [options]

Counts the chips for one grid offset, as count does, and draws the wafer map
in its true shape, one scale for X and Y, into a map of N x N pixels: the
whole wafer, the grid, every whole die in blue and every partial die in
orange (255,153,0) on the window's colour 240,240,240, and over them the
usable circle, closed by a flat's or notch's keep-out line, and the wafer's
rim, cut by its flat or its V notch, with the notch zone's circle. With a
flat, notch or keep-out, a die it excludes (one whole on the wafer without
it) is grey (153,153,153). A legend of the colours
goes under the map. Where the
cells are too small for grid lines (under 2 pixels) the lines are left out
and the dies meet edge to edge; each die takes at least a pixel, so a map
never comes out blank.
With --field each field that reaches the usable circle is framed in a line
two pixels wide, partial shots are tinted pale yellow (255,255,153) under
their dies and striped in it over them (2 pixels of every 6 along the
diagonal); the legend names them, partial shot (hatched), and the caption
the field and its shots.

  --out FILE        the picture to write, its kind by its name: .png (through
                    Qt), .svg (a vector drawing, one rectangle per column's
                    run of dies) or .gif (the program's own writer, as Save
                    Plot writes it); "-" for standard output (PNG unless
                    --format says otherwise). A file is replaced only once
                    the picture is complete.
  --format KIND     png, svg or gif, whatever the name
  --gif FILE        the same as --out FILE --format gif
  --size N          the map's side in pixels, 10 to 4096; by default 4
                    pixels a grid cell, at least 400 and at most 4096
  --caption         lines under the map with the inputs and the count, a
                    line too long for the picture broken between values
  --window-picture  the plot window's own picture instead, as Save Plot
                    saves it: the grid's box stretched to N x N (an ellipse
                    where the chip's sides differ), with the partial dies and
                    the rim added where they fall in the box; PNG or GIF, no
                    legend, no fields (with --field an error)

The grid is the pitch grid. A scribe lane of a pixel or more shows around
each die in its cell.

)") + kInputs + kChip + kOffset + kAlign + "\n" + kUnits + "\n" + kPlanning + "\n" + kField + "\n" + kExit;
}

// Only dies takes these formats; --format has other values in map. A row with a partial die, two
// whole ones and an empty cell is FD, 01, 01, __ in sinf and +##. in ascii. Rows are written from
// the top while the list numbers them from the bottom, so the highest row comes first.
constexpr const char* kProberMap = R"(Prober maps:
  --format sinf|ascii
                    sinf: the simplified INF map a prober reads: DEVICE,
                    LOT, WAFER, FNLOC (the flat's or notch's angle: 0 top,
                    90 right, 180 bottom, 270 left; --notch's when given), ROWCT, COLCT, BCEQU,
                    REFPX and REFPY (column and row, as the list numbers
                    them, of the die whose centre lies nearest the wafer
                    centre; the first in the list's order of equals), DUTMS,
                    XDIES and YDIES (the pitch, mm), DIECT (whole dies), then
                    a RowData line per row from the top, a die as 01 whole,
                    FD partial or __ none. ascii: the same matrix, a
                    character a die: # whole, + partial, . none
  --full-shots-only with --field: the whole dies of partial shots are written
                    as partial (FD, +), as a process that exposes no partial
                    field leaves them, and DIECT is count's dies in full
                    shots
  --device NAME     the sinf map's DEVICE (empty by default)
  --lot NAME        its LOT
  --wafer-id NAME   its WAFER
)";

// Uses kPlanningGeometry in place of kPlanning: the list shows where dies lie and whether they are
// whole, so yield models and costs have no part in it.
std::string diesHelp()
{
    // The order told here, by column and upwards within it, is the order in which forEachDie
    // visits, and column or row 0 comes from its loops starting at 0. Names and order of the field
    // columns are part of the CSV that users read by header, so the text must follow the output.
    return std::string(R"(Usage: vantle-cli dies [options]

Lists every die of the map for one grid offset, column by column and upwards
within a column: its column and row in the chip map (from 1, column 1 at the
left, row 1 at the bottom; 0 for a partial die left of or below column and
row 1), its status, its centre and its corners as Left, Bottom, Right and
Top, in millimetres from the wafer centre, x to the right and y up. The
status is "whole" for exactly the dies count counts, "partial" for a die whose
cell (the die and its scribe lane) reaches the usable wafer without a whole
die in it. With --field each die's field and its place in the field follow
(FieldColumn, FieldRow, InFieldColumn, InFieldRow; in JSON fieldColumn,
fieldRow, inFieldColumn, inFieldRow). The default output is CSV.

)") + kInputs + kChip + kOffset + kAlign + "\n" + kUnits + "\n" + kPlanningGeometry + "\n" + kField + "\n" + kProberMap + "\n" + kOutput + "\n" + kExit;
}

} // namespace

// Stands alone without the shared pieces. Each command listed needs a matching name in
// commandHelp, or the advice at the end leads to an empty help text.
std::string generalHelp()
{
    return R"(Usage: vantle-cli COMMAND [options]

Vantle's die-per-wafer counts from the command line, with the window
program's numbers.

Commands:
  count      whole chips for one grid offset (the window's Calculate)
  optimize   the grid offset with the most whole chips (the window's Optimize)
  sweep      the best count for each of a series of chip sizes
  dies       every die, whole or partial, with its position on the wafer
  map        the wafer map as a PNG, SVG or GIF picture (the window's plot)

Run vantle-cli help COMMAND or vantle-cli COMMAND --help for the options of
a command, vantle-cli --version for the version.
)";
}

// Builds the text anew on each call. Names must match exactly, in lower case.
std::string commandHelp(const std::string& command)
{
    if (command == "count") return countHelp();
    if (command == "optimize") return optimizeHelp();
    if (command == "sweep") return sweepHelp();
    if (command == "map") return mapHelp();
    if (command == "dies") return diesHelp();
    // An unknown command gives an empty string rather than an error, so the caller has to test for
    // it.
    return {};
}

} // namespace vantle::cli
