#pragma once
#include "QOR/player/CSaveFileIO.h"

#include <string>

namespace QOR
{
// The application-data folder + "/" + publisher (when not empty) + "/" +
// company + "/" + product + "/", each folder made when missing. The names are
// UTF-8. A folder that cannot be made is not reported here: the writes into
// it fail and say so.
std::wstring BuildSaveFolder(const std::string& publisher, const std::string& company,
                             const std::string& product, CSaveFileIO& io = CSaveFileIO::System());
} // namespace QOR
