#include "fe/File.h"

namespace fe {

}  // namespace fe
