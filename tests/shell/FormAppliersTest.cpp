// The grammar a definition is read by and the appliers a form is built with, as two tables that
// must name the same properties: a property only one of them knows is either read and then
// refused while building, or never read at all.
#include "platform/FormAppliers.h"

#include "platform/FormGrammar.h"

#include <gtest/gtest.h>
#include <set>
#include <string_view>

namespace {

TEST(FormAppliersTest, EveryPropertyOfTheGrammarHasOneApplier) {
    for (const TPropertySchema& property : FormProperties()) {
        const TPropertyApplier* applier = FindApplier(property.Name);
        ASSERT_NE(applier, nullptr) << property.Name;
        EXPECT_EQ(applier->Name, property.Name);
    }
    std::set<std::string_view> names;
    for (const TPropertyApplier& applier : PropertyAppliers()) {
        EXPECT_TRUE(names.insert(applier.Name).second) << applier.Name << " is applied twice";
    }
}

TEST(FormAppliersTest, EveryApplierSetsAPropertyOfTheGrammar) {
    for (const TPropertyApplier& applier : PropertyAppliers()) {
        bool known = false;
        for (const TPropertySchema& property : FormProperties()) {
            known = known || property.Name == applier.Name;
        }
        EXPECT_TRUE(known) << applier.Name;
    }
}

// What is only checked, and set on no component, is what the grammar restricts; anything else
// read and then dropped would be lost without a word.
TEST(FormAppliersTest, APropertyWithNothingToSetIsOneTheGrammarRestricts) {
    for (const TPropertySchema& property : FormProperties()) {
        const TPropertyApplier* applier = FindApplier(property.Name);
        ASSERT_NE(applier, nullptr) << property.Name;
        if (applier->Apply == nullptr) {
            EXPECT_TRUE(property.Range.has_value() || !property.Choices.empty()) << property.Name;
        }
    }
}

} // namespace
