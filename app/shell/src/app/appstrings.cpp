/*
 * Makes one language library current for both the windows and the document model's string loader,
 * and reads window strings from it.
 */
#include "app/appstrings.h"

#include "document/appresources.h"
#include "langres/langres.h"

namespace shell {

void SetAppLanguage(langres::LangResources* resources) {
    langres::SetCurrent(resources);
    fennoc::SetStringLoader(resources != nullptr ? &langres::String : nullptr);
}

wxString AppString(UINT id) {
    return langres::WxString(id);
}

}  // namespace shell
