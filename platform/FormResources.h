#pragma once

#include <QString>
#include <string>
#include <string_view>

// Where the definition of a form class is read from: the resource ":/<class name>.form" that
// the program carries, unless another file has been registered for the class. Files that the
// definition names (a picture, say) are found relative to its folder.
QString FormDefinitionPath(std::string_view className);
void RegisterFormDefinition(const std::string& className, const QString& path);
void UnregisterFormDefinition(const std::string& className);
