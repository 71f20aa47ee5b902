/*
 * Turns the program's MenuBar and MenuItem tree into a window's Qt menu bar. BuildQtMenuBar clears
 * the bar and adds each top item as a menu. AddItems then recurses: items with children become
 * submenus, and the other items become QActions. A triggered action goes through RuntimeDispatch
 * to the item's Action, and when that returns false, to a built-in edit command on the focused
 * text field or to DefaultAction. Edit items are re-enabled from the focused widget whenever the
 * focus changes or their menu opens. Items are held weakly, so an action whose item is gone does
 * nothing.
 */
#include "framework/qt/MenuBuilder.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <functional>

#include "framework/Application.h"
#include "framework/Dispatch.h"
#include "framework/MenuItem.h"

namespace {

enum class EditCommand { kNone, kUndo, kCut, kCopy, kPaste, kClear, kSelectAll };

// Only these exact names count; any other name, the empty one included, gives kNone, and such an
// item falls back to DefaultAction.
EditCommand EditCommandOf(const std::string& name) {
  if (name == "EditUndo") return EditCommand::kUndo;
  if (name == "EditCut") return EditCommand::kCut;
  if (name == "EditCopy") return EditCommand::kCopy;
  if (name == "EditPaste") return EditCommand::kPaste;
  if (name == "EditClear") return EditCommand::kClear;
  if (name == "EditSelectAll") return EditCommand::kSelectAll;
  return EditCommand::kNone;
}

// Whether the focused widget can carry out an edit command, and carrying it out.
bool RunEdit(EditCommand command, bool execute) {
  // With execute false this only reports whether the command applies. With execute true the
  // command runs first, and the returned state is read afterwards; callers ignore it then.
  QWidget* focus = QApplication::focusWidget();
  if (auto* line = qobject_cast<QLineEdit*>(focus)) {
    bool editable = !line->isReadOnly();
    switch (command) {
      case EditCommand::kUndo:
        if (execute) line->undo();
        return editable && line->isUndoAvailable();
      case EditCommand::kCut:
        if (execute) line->cut();
        return editable && line->hasSelectedText();
      case EditCommand::kCopy:
        if (execute) line->copy();
        return line->hasSelectedText();
      case EditCommand::kPaste:
        if (execute) line->paste();
        return editable;
      case EditCommand::kClear:
        if (execute) line->del();
        return editable && line->hasSelectedText();
      case EditCommand::kSelectAll:
        if (execute) line->selectAll();
        // Select All stays enabled in a read-only field, as long as the field has text.
        return !line->text().isEmpty();
      case EditCommand::kNone:
        return false;
    }
  }
  if (auto* text = qobject_cast<QTextEdit*>(focus)) {
    bool editable = !text->isReadOnly();
    bool selection = text->textCursor().hasSelection();
    switch (command) {
      case EditCommand::kUndo:
        if (execute) text->undo();
        return editable && text->document()->isUndoAvailable();
      case EditCommand::kCut:
        if (execute) text->cut();
        return editable && selection;
      case EditCommand::kCopy:
        if (execute) text->copy();
        return selection;
      case EditCommand::kPaste:
        if (execute) text->paste();
        return editable;
      case EditCommand::kClear:
        if (execute) text->textCursor().removeSelectedText();
        return editable && selection;
      case EditCommand::kSelectAll:
        if (execute) text->selectAll();
        return !text->document()->isEmpty();
      case EditCommand::kNone:
        return false;
    }
  }
  // Any other focus gives false, a QPlainTextEdit too, since it is no QTextEdit and qobject_cast
  // does not match it.
  return false;
}

QKeySequence ShortcutOf(const std::string& text) {
  QString shortcut = QString::fromStdString(text);
  // For example, "Cmd+S" and "cmd+s" both become Ctrl-based shortcuts.
  shortcut.replace("Cmd+", "Ctrl+", Qt::CaseInsensitive);
  return QKeySequence(shortcut);
}

void UpdateEnabled(QAction* action, const std::shared_ptr<MenuItem>& item) {
  // Only auto-enabled items that name an edit command are recomputed; every other action keeps the
  // enabled state it has.
  if (!item->AutoEnable()) return;
  EditCommand command = EditCommandOf(item->Name());
  if (command != EditCommand::kNone) action->setEnabled(RunEdit(command, false));
}

QAction* MakeAction(const std::shared_ptr<MenuItem>& item, QMainWindow& frame) {
  auto* action = new QAction(QString::fromStdString(item->Text()), &frame);
  if (!item->KeyboardShortcut().empty()) action->setShortcut(ShortcutOf(item->KeyboardShortcut()));
  std::weak_ptr<MenuItem> weak = item;
  // Capturing the item weakly keeps the action from holding it alive; once the item is gone,
  // triggering does nothing.
  QObject::connect(action, &QAction::triggered, [weak] {
    auto chosen = weak.lock();
    if (!chosen) return;
    EditCommand command = EditCommandOf(chosen->Name());
    RuntimeDispatch([chosen, command] {
      // Action() returning true means the item handled the choice itself. Otherwise the edit
      // command applies to whatever has the focus when the dispatched call runs.
      if (chosen->Action()) return;
      if (command != EditCommand::kNone) {
        RunEdit(command, true);
      } else {
        chosen->DefaultAction();
      }
    });
  });
  UpdateEnabled(action, item);
  // Shortcuts must follow the focus even while no menu is open.
  QObject::connect(qApp, &QApplication::focusChanged, action, [action, weak] {
    if (auto current = weak.lock()) UpdateEnabled(action, current);
  });
  return action;
}

void AddItems(QMenu* menu, const std::shared_ptr<MenuItem>& parent, QMainWindow& frame) {
  for (int32_t i = 0; i < parent->Count(); ++i) {
    auto item = parent->Item(i);
    if (!item) continue;
    if (item->IsSeparator()) {
      menu->addSeparator();
    } else if (item->Count() > 0) {
      // An item with children becomes a submenu titled with its Text and gets no action of its
      // own.
      AddItems(menu->addMenu(QString::fromStdString(item->Text())), item, frame);
    } else {
      QAction* action = MakeAction(item, frame);
      menu->addAction(action);
      std::weak_ptr<MenuItem> weakItem = item;
      QObject::connect(menu, &QMenu::aboutToShow, action, [action, weakItem] {
        if (auto current = weakItem.lock()) UpdateEnabled(action, current);
      });
    }
  }
  std::weak_ptr<MenuItem> weak = parent;
  QObject::connect(menu, &QMenu::aboutToShow, menu, [weak] {
    auto current = weak.lock();
    if (!current) return;
    // Opening a menu asks the application first and then each direct child to update its enabled
    // state, on the runtime's side.
    RuntimeDispatch([current] {
      if (auto app = RuntimeApplication()) app->EnableMenuItems();
      for (int32_t i = 0; i < current->Count(); ++i) {
        if (auto child = current->Item(i)) child->EnableMenu();
      }
    });
  });
}

}  // namespace

void BuildQtMenuBar(QMainWindow& frame, const std::shared_ptr<MenuBar>& bar) {
  QMenuBar* qtBar = frame.menuBar();
  // Clearing first lets a second build replace the old menus instead of adding to them; a null bar
  // leaves the menu bar empty.
  qtBar->clear();
  if (!bar) return;
  for (int32_t i = 0; i < bar->Count(); ++i) {
    auto top = bar->Item(i);
    if (!top) continue;
    if (top->IsSeparator()) {
      qtBar->addSeparator();
    } else {
      QMenu* menu = qtBar->addMenu(QString::fromStdString(top->Text()));
      AddItems(menu, top, frame);
    }
  }
}
