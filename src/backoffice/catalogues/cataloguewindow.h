#pragma once
// What the goods and the gifts window share: the list of the catalogue with
// its count, the one button whose caption tells the mode ("添加" adds the
// typed row, "修改" changes the picked one), the delete of the picked row
// and "刷新". The windows add what they type and how a row is picked.
#include "backoffice/catalogues/catalogueeditor.h"
#include "platform/ui/fixeddialog.h"

#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class RecordList;
class RecordStatusBar;

// The controls of one window's form.
struct CatalogueControls {
    RecordList* list = nullptr;
    QLineEdit* nameBox = nullptr;
    QLabel* pickedName = nullptr; // hidden, written only: the name of the row picked last
    QPushButton* addOrChange = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* refresh = nullptr;
    RecordStatusBar* statusBar = nullptr;
};

// The texts of one window's messages, where the two differ.
struct CatalogueTexts {
    QString countPrefix; // status bar: prefix, the number of rows, "条"
    QString addTitle;
    QString changeTitle;
    QString changedTitle; // of the success message of a change
    QString deleteTitle;  // of the refusal and the question
    QString deletedTitle; // of the outcome
    QString noName;
    QString duplicate;
    QString addFailed;
    QString added;
    QString changeFailed;
    QString changed;
    QString noSelection;
    QString deleteQuestion;
    QString deleteFailed;
    QString deleted;
};

class CatalogueWindow : public FixedDialog {
    Q_OBJECT
public:
    enum Mode { Adding, Changing };

    Mode mode() const { return m_mode; }
    QString pickedName() const { return m_pickedName; }

    // The rows in stored order, and their count in the status bar.
    void loadList();
    // "添加" or "修改", by the mode.
    void addOrChange();
    void deletePicked();
    // Empty boxes, "添加" and the list read again.
    void refresh();

protected:
    CatalogueWindow(QWidget* parent, CatalogueTable table, CatalogueTexts texts);

    // Connects the controls and lists the rows; called by the constructor of
    // the window once its form is set up.
    void setUpCatalogue(const CatalogueControls& controls);

    // Mode "修改" for the row of name; lockName disables the name box, so that
    // a change keeps the name.
    void pick(const QString& name, bool lockName);
    void setPickedName(const QString& name);
    // Mode "添加", the name box enabled again.
    void backToAdding();

    // Shows one message of the window.
    static void tell(const QString& text, const QString& title);
    // OK and Cancel; true only for OK.
    static bool ask(const QString& text, const QString& title);

    // The list texts of one row of the listed columns.
    virtual QStringList rowTexts(const QVariantList& values) const = 0;
    virtual void emptyBoxes() = 0;
    virtual void addRow() = 0;
    virtual void changePickedRow() = 0;

    CatalogueTable& table() { return m_table; }
    const CatalogueTexts& texts() const { return m_texts; }
    const CatalogueControls& controls() const { return m_controls; }

private:
    CatalogueTable m_table;
    CatalogueTexts m_texts;
    CatalogueControls m_controls;
    Mode m_mode = Adding;
    QString m_pickedName;
};
