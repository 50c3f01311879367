#pragma once

#include "platform/FormDefinition.h"

#include <string>
#include <string_view>

// Reads the text of a form definition. One item a line; blank lines and lines starting with
// '#' are skipped:
//
//   form Form1: TForm1           the form, its name and class; the first item
//   control Shape1: TShape       a control of the form, in stacking order (first is lowest)
//   Left = 185                   a property of the form or control opened last
//
// A value is an integer (-11), True or False, a string in double quotes ("Velmora", with \"
// and \\ as the only escapes), a name (clOlive, FormCreate), a set of names in brackets
// ([biSystemMenu, biMinimize], []) or a file beside the definition (file "cards.picture").
// Anything else - an unknown class, property or value name, a value of the wrong kind, a
// property set twice, a malformed line - throws Exception with `source` and the line number.
TFormDefinition ReadFormDefinition(std::string_view text, const std::string& source);
