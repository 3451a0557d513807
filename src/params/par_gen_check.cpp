#include "params/par_gen_check.h"

namespace tessitor {

DocumentCheck check_par_gen_document(const std::filesystem::path &, const TextTable &) { return {}; }

} // namespace tessitor
