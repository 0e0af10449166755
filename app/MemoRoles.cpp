#include "app/MemoRoles.h"

#include <QVariant>
#include <QWidget>

namespace marvessa {
namespace {

constexpr const char* kRoleProperty = "memoRole";

}  // namespace

void DeclareRole(QWidget& box, MemoRole role) {
    box.setProperty(kRoleProperty, static_cast<int>(role));
}

std::optional<MemoRole> DeclaredRole(const QWidget& box) {
    const QVariant role = box.property(kRoleProperty);
    if (!role.isValid()) return std::nullopt;
    return static_cast<MemoRole>(role.toInt());
}

}  // namespace marvessa
