#pragma once
// "Import SV List" and picking an SV of the list in the Reconstruction window.
#include <optional>
#include <string>

#include "cntlrs/sv_list_file.h"

class SvrView;

namespace svr_sv_list {

// Asks for a list and fills sv_list_box with "None" and its entries. A list that cannot be read, or with a
// line that does not fit the open file, is refused whole with a warning naming the line; the box keeps what
// it held. Returns whether the box was filled.
bool import_sv_list(SvrView& view, const sv_list_file::ChromSizes& sizes);

// One SV of the box, its fields split.
struct PickedSv {
    std::string chr1;
    std::string chr2;
    std::string str1;
    std::string str2;
    std::string bp1;
    std::string bp2;
    std::string sv_type;
};

// The SV of an entry, or nothing for "None" and entries of fewer than six fields (empty lines of the list).
std::optional<PickedSv> parse_entry(const std::string& entry);

// Writes an SV into the breakpoint fields, the strand buttons (checked for "-") and the labels, and selects
// its chromosomes in the chromosome boxes where they list them. The extension field is left alone.
void show_sv(SvrView& view, const PickedSv& sv);

}  // namespace svr_sv_list
