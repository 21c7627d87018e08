/*
 * Hands callers one shared opener, created empty at first call.
 */
#include "user_reports/DesignerRelatorios.h"

namespace relusr {

AbridorDesigner &DesignerRelatorios()
{
    static AbridorDesigner abridor;
    return abridor;
}

} // namespace relusr
