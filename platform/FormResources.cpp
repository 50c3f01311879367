/*
 * Resolves a form class name to the path of its definition: a registered path wins, otherwise the
 * name itself makes one, TForm1 giving ":/TForm1.form".
 */
#include "platform/FormResources.h"

#include <map>

namespace {

std::map<std::string, QString, std::less<>>& Registered() {
    // Built on the first call, so a registration made during static initialisation finds it ready.
    static std::map<std::string, QString, std::less<>> paths;
    return paths;
}

} // namespace

QString FormDefinitionPath(std::string_view className) {
    const auto& paths = Registered();
    if (const auto found = paths.find(className); found != paths.end()) {
        return found->second;
    }
    return QStringLiteral(":/") + QString::fromUtf8(className.data(), className.size()) +
           QStringLiteral(".form");
}

void RegisterFormDefinition(const std::string& className, const QString& path) {
    Registered()[className] = path;
}

void UnregisterFormDefinition(const std::string& className) {
    Registered().erase(className);
}
