#include "platform/FormAccessible.h"

#include "platform/ClientSurface.h"
#include "platform/ControlWidget.h"
#include "platform/FormWindow.h"
#include "platform/GraphicControl.h"
#include "platform/ScreenReaderGrid.h"

#include <QAccessibleWidget>
#include <algorithm>
#include <vector>

namespace {

// The form's window: a window to screen readers (a plain QWidget would be a "filler"), whose
// children are its buttons, as Qt finds them, followed by the grids of its drawn controls. The
// drawn controls' stand-in widgets are Qt's children too, but a control is seen through its grid
// or not at all.
class TFormAccessible : public QAccessibleWidget {
public:
    TFormAccessible(TFormWindow& window) : QAccessibleWidget(&window, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(Children().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QAccessibleInterface*> children = Children();
        return index >= 0 && static_cast<std::size_t>(index) < children.size()
                   ? children[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QAccessibleInterface*> children = Children();
        const auto found = std::find(children.begin(), children.end(), child);
        return found == children.end() ? -1 : static_cast<int>(found - children.begin());
    }

private:
    std::vector<QAccessibleInterface*> Children() const {
        std::vector<QAccessibleInterface*> children;
        for (int index = 0; index < QAccessibleWidget::childCount(); ++index) {
            QAccessibleInterface* child = QAccessibleWidget::child(index);
            if (child != nullptr && dynamic_cast<TControlWidget*>(child->object()) == nullptr) {
                children.push_back(child);
            }
        }
        for (TScreenReaderGrid* grid : Grids()) {
            children.push_back(QAccessible::queryAccessibleInterface(grid->Anchor()));
        }
        return children;
    }

    // The visible drawn controls that show a grid, in stored order. None while the form is
    // being taken apart: the surface has let its controls go by then.
    std::vector<TScreenReaderGrid*> Grids() const {
        std::vector<TScreenReaderGrid*> grids;
        for (TGraphicControl* control : static_cast<TFormWindow*>(widget())->Client().Controls()) {
            if (control->Visible() && control->ScreenReaderGrid() != nullptr) {
                grids.push_back(control->ScreenReaderGrid());
            }
        }
        return grids;
    }
};

QAccessibleInterface* Factory(const QString& /*className*/, QObject* object) {
    // Our classes carry no meta-object of their own, so they are told apart by type.
    if (auto* window = dynamic_cast<TFormWindow*>(object)) {
        return new TFormAccessible(*window);
    }
    return TControlWidget::AccessibleFor(object);
}

} // namespace

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}
