// An editable drop-down list, unsorted. Setting ItemIndex from code raises no event;
// OnSelect runs only when the user picks an item (also the one already current), and
// its errors are reported, not passed on. What is typed into the text part never adds
// an item. The closed box shows an item from its first character; the list opens wide
// enough for its longest item (within the screen), so names that differ only at their
// end can be told apart.
#pragma once

#include "platform/Events.h"
#include "platform/TObject.h"

#include <QComboBox>

#include <vector>

class TComboBox : private QComboBox, public TControl {
  public:
    // The Qt widget, for layout, tests and accessibility; the control's own
    // vocabulary is what follows.
    QComboBox& Widget() { return *this; }
    const QComboBox& Widget() const { return *this; }

    TComboBox(QWidget* parent, std::string name, EventDispatcher& events);

    int ItemCount() const { return count(); }
    std::string Item(int index) const { return itemText(index).toStdString(); }
    void AddItem(const std::string& item) { addItem(QString::fromStdString(item)); }
    // Replaces the items with those of `items`, in order.
    void SetItems(const std::vector<std::string>& items);
    // Removes every item and empties the text part.
    void Clear();

    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);
    // The text of the current item; empty when there is none. What the user typed into
    // the text part does not count.
    std::string CurrentItem() const {
        return currentIndex() >= 0 ? Item(currentIndex()) : std::string();
    }

    // What the list says beyond its items: the tool tip the eye finds by hovering and the
    // description a screen reader says with the list's name.
    void SetHint(const std::string& hint) { setToolTip(QString::fromStdString(hint)); }
    void SetDescription(const std::string& text) {
        setAccessibleDescription(QString::fromStdString(text));
    }

    std::string Text() const { return currentText().toStdString(); }
    // Sets the text part; it shows from its first character, as a written number does.
    void SetText(const std::string& text);

    TNotifyEvent OnSelect;

  private:
    void showPopup() override;
    void ShowFromStart();
};
