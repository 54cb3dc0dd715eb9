// Status codes of txsolid, all in this one header: 0 is success and every failure is a
// negative value with one name here. Callers compare against these names, never against
// bare numbers. The kernel-wide codes come first, then the codes only one family gives,
// then the family reasons that count on their own, and last the older family names that
// callers outside the kernel still use for the same codes.
#pragma once

constexpr long kSlOk = 0;

// Kernel-wide failures.
constexpr long kSlErrGeneral = -1;        // null argument, bad value, malformed input, failed test
constexpr long kSlErrOpenRead = -5;       // a file cannot be opened for reading
constexpr long kSlErrNoMemory = -6;
constexpr long kSlErrOpenFile = -7;       // an input or output file cannot be opened
constexpr long kSlErrWrite = -8;          // a write was short
constexpr long kSlErrRead = -9;           // a read was short, or its data truncated or malformed
constexpr long kSlErrNotNumber = -14;     // a NaN coordinate
constexpr long kSlErrHashNoRecord = -50;
constexpr long kSlErrHashFull = -51;
constexpr long kSlErrHashDuplicate = -52; // key already present in a unique table
constexpr long kSlErrHashNotFound = -53;
constexpr long kSlErrNoStack = -60;
constexpr long kSlErrNoAlias = -75;
constexpr long kSlErrAliasDuplicate = -76;
constexpr long kSlErrNoBitmem = -80;
constexpr long kSlErrOutsideGrid = -800;  // a point outside a grid's range

// Tile stock and its collision jobs.
constexpr long kSlBassErrLaterGeneration = -11; // body written by a later record generation
constexpr long kSlBassErrNoTag = -13;           // no "BASS" tag
constexpr long kSlBassErrBadArgument = -501;    // null pointer or non-positive tile size
constexpr long kSlBassErrNoStock = -502;        // null stock, or a stock without bars
constexpr long kBassColErrNoFacets = -503;      // a collision job without a tool part
constexpr long kSlBassErrBoxTooSmall = -514;    // box not larger than one tile, or flat

// Collision trees.
constexpr long kAabbErrMissingArgument = -601;
constexpr long kAabbErrNullStock = -602;
constexpr long kAabbErrMeshUnfit = -603;
constexpr long kAabbErrBuildFailed = -604;
constexpr long kAabbErrUnknownMode = -610;
constexpr long kAabbErrMissingBox = -611;
constexpr long kAabbErrMissingNode = -612;
constexpr long kAabbErrMissingVertex = -613;

// Facet meshes.
constexpr long kSlFacetNull = -626;
constexpr long kSlFacetNotTriangle = -628; // a polygon that is not a triangle

// Wireframes and their DXF files.
constexpr long kWfErrOffsetLeft = -10;    // the left offset could not be built
constexpr long kWfErrOffsetRight = -11;   // the right offset could not be built
constexpr long kWfErrEmptyPath = -12;
constexpr long kWfErrNotOneLoop = -1200;  // elements that do not chain into one closed loop
constexpr long kWfErrDxfMalformed = -2000;
constexpr long kWfErrDxfNullPath = -3000; // null path given to the DXF frame writer
constexpr long kWfErrDxfNoTables = -4000; // a DXF file without any table

// Reasons that one family numbers on its own; their values meet kernel-wide codes, so
// they are read only from that family's functions.
constexpr long kSlFacetIndexRange = -5; // a polygon or vertex index outside the mesh
// The profile mesher's refusals.
constexpr long kSlPrimNoDiameter = -1;
constexpr long kSlPrimNoHeight = -2;
constexpr long kSlPrimBadSplit = -3;
constexpr long kSlPrimHoleTooWide = -4;
constexpr long kSlPrimHoleWiderThanProfile = -5;
constexpr long kSlPrimHoleDoesNotFit = -9;
// A revolved-solid file block that holds no solid (not a failure).
constexpr long kRvlEmpty = 1;

// Older family names of the codes above, kept for callers outside the kernel.
constexpr long kSlFacetBadArgument = kSlErrGeneral;
constexpr long kSlStlBadFile = kSlErrGeneral; // truncated binary file, unrecognised text line, null path
constexpr long kRvlErrArgument = kSlErrGeneral; // null path, solid or source
constexpr long kSlStlNoFile = kSlErrOpenRead;  // also a null or empty path
constexpr long kSlFacetNoMemory = kSlErrNoMemory;
constexpr long kAabbErrMemory = kSlErrNoMemory;
constexpr long kRvlErrMemory = kSlErrNoMemory; // also: copying from a solid without elements
constexpr long kSlStlCannotCreate = kSlErrOpenFile;
constexpr long kRvlErrOpen = kSlErrOpenFile;
constexpr long kSlBassErrWrite = kSlErrWrite;
constexpr long kSlStlWriteFailed = kSlErrWrite;
constexpr long kRvlErrWrite = kSlErrWrite;
constexpr long kSlBassErrRead = kSlErrRead;
constexpr long kRvlErrRead = kSlErrRead;
constexpr long kSlFacetNotNumber = kSlErrNotNumber;
constexpr long kSlStlNotNumber = kSlErrNotNumber;
constexpr long kBassColErrNoStock = kSlBassErrNoStock;
constexpr long kAabbErrNotTriangle = kSlFacetNotTriangle;
constexpr long kRvlOk = kSlOk;
