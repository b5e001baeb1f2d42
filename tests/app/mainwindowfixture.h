#pragma once
// The transaction dialogs opened over the main window: the front desk is
// the application's, and a member is selected in its list as the operator
// does.
#include "../transactions/transactionfixture.h"
#include "app/application.h"
#include "app/mainwindow.h"
#include "platform/ui/hintlineedit.h"

#include <QComboBox>
#include <QPointer>
#include <QTableView>

#include <memory>

class MainWindowFixture : public TransactionFixtureBase {
public:
    MainWindowFixture() : app(std::make_unique<Application>()), main(&app->window()) {
        ok = dir->isValid() && app->bringUpFrontDesk();
        main->desk().setCurrentOperator(QStringLiteral("前台服务员"));
        boxes->clear();
    }
    ~MainWindowFixture() override { app.reset(); }

    FrontDesk& desk() const override { return main->desk(); }

    void addMember(const TestMember& m) {
        storeMember(*db(), m);
        main->loadMemberList();
    }

    // Selects the member in the main list the way the operator does: a card
    // number search, which selects the first match.
    bool selectMember(const QString& card) {
        main->findChild<QComboBox*>(QStringLiteral("组合框查询方式"))->setCurrentIndex(0);
        searchBox()->setText(card);
        const int row = main->selectedMemberRow();
        return row >= 0 && main->memberListText(row, 1) == card;
    }

    // The same, then the row of exactly that card among the matches (a
    // search for "100" also lists "1001").
    bool selectExactMember(const QString& card) {
        selectMember(card);
        auto* list = main->findChild<QTableView*>(QStringLiteral("超级列表框载入会员数据"));
        for (int row = 0; list && row < list->model()->rowCount(); ++row) {
            if (main->memberListText(row, 1) == card) {
                list->selectRow(row);
                break;
            }
        }
        const int row = main->selectedMemberRow();
        return row >= 0 && main->memberListText(row, 1) == card;
    }

    HintLineEdit* searchBox() const {
        return main->findChild<HintLineEdit*>(QStringLiteral("编辑框查询会员"));
    }

    std::unique_ptr<Application> app;
    QPointer<MainWindow> main; // the application's
};
