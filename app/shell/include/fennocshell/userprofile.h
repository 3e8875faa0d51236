// The application's per-user profile: named strings in sections, stored in
// the current user's registry under the company and product keys.
#pragma once

#include <string>
#include <string_view>

namespace shell {

class ProfileStore {
public:
    // The stored string, or empty when there is none.
    virtual std::u16string Read(std::u16string_view section, std::u16string_view entry) = 0;
    virtual bool Write(std::u16string_view section, std::u16string_view entry,
                       std::u16string_view value) = 0;

protected:
    ~ProfileStore() = default;
};

// Sections under HKEY_CURRENT_USER\Software\<company>\<product>.
class RegistryProfile final : public ProfileStore {
public:
    RegistryProfile(const std::u16string& company, const std::u16string& product);
    std::u16string Read(std::u16string_view section, std::u16string_view entry) override;
    bool Write(std::u16string_view section, std::u16string_view entry,
               std::u16string_view value) override;

private:
    std::u16string SectionKey(std::u16string_view section) const;

    std::u16string m_root;
};

// The application's profile key names.
inline constexpr char16_t kCompanyKey[] = u"ORVEX VANTIRO CORPORATION";
inline constexpr char16_t kProductKey[] = u"Orvex Tolvane";

}  // namespace shell
