// The tag that opens every listing the editor writes; a file that starts with it is the editor's
// own, and Save may write it back without asking for a name.
#pragma once

constexpr char ListingTag[] = "'QMR";
