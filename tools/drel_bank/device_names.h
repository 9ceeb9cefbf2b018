// File names that MS-DOS opens as devices, whatever the folder and the extension.
#pragma once

#include <string>

namespace drel_bank {

// The device a file name stands for on MS-DOS ("CON" for "banks/con.txt"), or "" for none.
std::string dos_device_name(const std::string& path);

}  // namespace drel_bank
