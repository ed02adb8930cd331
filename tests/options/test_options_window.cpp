// The Options dialog writes only on OK or Apply and then only what changed, refuses a
// folder without its database (or a server location that cannot be used), lists the sections the record windows read, and the Log
// Options window switches an event off.
#include "common/data/shipped_fixture.h"

#include "core/settings_keys.h"
#include "data/activity_log.h"
#include "forms/options/log_options.h"
#include "forms/options/options_window.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QSettings>

namespace tvtest {
namespace {

using namespace Qt::StringLiterals;

class OptionsWindowTest : public ShippedDatabasesTest {
protected:
    // Every stored setting, "section/key" to value.
    QMap<QString, QString> stored() const {
        QSettings file(settings.file(u"Tolvarine.ini"_s), QSettings::IniFormat);
        QMap<QString, QString> values;
        for (const QString& key : file.allKeys()) values.insert(key, file.value(key).toString());
        return values;
    }
    static void tick(tv::forms::OptionsWindow& dialog, const char* list, const QString& table,
                     Qt::CheckState state) {
        auto* items = dialog.findChild<QListWidget*>(QString::fromLatin1(list));
        items->findItems(table, Qt::MatchExactly).value(0)->setCheckState(state);
    }
    static void change(tv::forms::OptionsWindow& dialog) {
        dialog.findChild<QAbstractButton*>(u"LoadToDo"_s)->setChecked(true);
        tick(dialog, "FormList", u"Activities"_s, Qt::Checked);
        tick(dialog, "SortList", u"Contacts"_s, Qt::Unchecked);
    }
};

TEST_F(OptionsWindowTest, CancelWritesNothingAndApplyWritesExactlyTheChangedKeys) {
    tv::SaveSetting(tv::keys::PrintPreview, u"-1"_s);
    tv::SaveSetting(tv::keys::DescendingSort(u"Contacts"_s), u"1"_s);
    const QMap<QString, QString> before = stored();
    {
        tv::forms::OptionsWindow dialog;
        change(dialog);
        dialog.reject();
    }
    EXPECT_EQ(stored(), before);

    tv::forms::OptionsWindow dialog;
    auto* apply = dialog.findChild<QPushButton*>(u"cmdApply"_s);
    EXPECT_FALSE(apply->isEnabled());
    change(dialog);
    EXPECT_TRUE(apply->isEnabled());
    ASSERT_TRUE(dialog.apply());
    EXPECT_FALSE(apply->isEnabled());
    QMap<QString, QString> expected = before;
    expected.insert(u"Options/Autoload To Do List"_s, u"1"_s);
    expected.insert(u"Activities/Exit On Save"_s, u"1"_s);
    expected.insert(u"Contacts/Descending Sort"_s, u"0"_s);
    EXPECT_EQ(stored(), expected);
    dialog.reject();
    EXPECT_EQ(stored(), expected);
}

TEST_F(OptionsWindowTest, AFolderWithoutItsDatabaseIsRefusedAndBrowsingKeepsTheFolderOnly) {
    const QString empty = data.file(u"Empty"_s);
    ASSERT_TRUE(QDir().mkpath(empty));
    const QMap<QString, QString> before = stored();
    const std::pair<const char*, QString> cases[] = {
        {"TextOption_0", u"does not contain a Tolvarine data database"_s},
        {"TextOption_1", u"does not contain the database file"_s},
        {"TextOption_2", u"does not contain the database file"_s}};
    // A server is tried as at sign-in: one named with a password, or one that cannot be
    // reached, is refused with what is wrong.
    const std::pair<QString, QString> servers[] = {
        {u"postgresql://clerk:O'Brien@localhost/site"_s, u"together with a password"_s},
        {u"host="_s + empty + u" dbname=site"_s, u"cannot be used"_s}};
    for (const auto& [box, message] : cases) {
        for (const auto& [location, refusal] :
             {std::pair{empty, message}, servers[0], servers[1]}) {
            tv::forms::OptionsWindow dialog;
            dialog.findChild<QLineEdit*>(QString::fromLatin1(box))->setText(location);
            ask.message(1, refusal);
            EXPECT_FALSE(dialog.apply()) << box;
            EXPECT_EQ(dialog.findChild<QLineEdit*>(QString::fromLatin1(box))->text(), location);
            EXPECT_EQ(stored(), before) << box;
        }
    }

    tv::forms::OptionsWindow dialog;
    // Data.mdb is not the definitions: refused, the box unchanged.
    ask.openFile(data.file(u"Data.mdb"_s)).message(1, u"Definitions.mdb"_s);
    dialog.browseDatabase(1);
    ask.openFile(data.file(u"Data.mdb"_s));
    dialog.browseDatabase(0);
    EXPECT_EQ(dialog.findChild<QLineEdit*>(u"TextOption_0"_s)->text(),
              QDir::toNativeSeparators(data.path()));
    EXPECT_NE(dialog.findChild<QLineEdit*>(u"TextOption_1"_s)->text(),
              QDir::toNativeSeparators(data.path()));
}

TEST_F(OptionsWindowTest, TheFilesFolderMustBeAnExistingFolderAndMayBeEmptied) {
    tv::forms::OptionsWindow dialog;
    auto* box = dialog.findChild<QLineEdit*>(u"TextOption_3"_s);
    for (const QString& wrong : {data.file(u"Missing"_s), u"postgresql://localhost/site"_s}) {
        box->setText(wrong);
        ask.message(1, wrong, u"Options"_s);
        EXPECT_FALSE(dialog.apply());
        EXPECT_EQ(box->text(), wrong);
        EXPECT_FALSE(stored().contains(u"Options/Files Location"_s));
    }
    box->setText(data.path());
    ASSERT_TRUE(dialog.apply());
    EXPECT_EQ(stored().value(u"Options/Files Location"_s), data.path());
    box->clear();
    ASSERT_TRUE(dialog.apply());
    EXPECT_EQ(stored().value(u"Options/Files Location"_s), QString());
}

TEST_F(OptionsWindowTest, TheCloseOnSaveListNamesTheSectionsTheRecordWindowsRead) {
    tv::forms::OptionsWindow dialog;
    auto* list = dialog.findChild<QListWidget*>(u"FormList"_s);
    QStringList tables;
    for (int i = 0; i < list->count(); ++i) tables << list->item(i)->text();
    EXPECT_EQ(tables, tv::exitOnSaveTables());
    EXPECT_TRUE(tables.contains(u"Customer Feedback"_s));
}

TEST_F(OptionsWindowTest, AnEventSavedWithoutActivityTypeLogsNothingAndBadNumbersAreRefused) {
    tv::forms::LogOptionsWindow editor;
    editor.showLogEvent(tv::data::kLogNewRecord,
                        {u"Quotations"_s, QString(), u"Quote"_s, u"ten"_s, u"1"_s});
    ask.message(1, u"must be numbers"_s);
    EXPECT_FALSE(editor.saveEvent());
    editor.findChild<QLineEdit*>(u"Duration"_s)->setText(u"10"_s);
    EXPECT_TRUE(editor.saveEvent());
    EXPECT_FALSE(tv::data::ReadLogOption(tv::data::kLogNewRecord, u"Quotations"_s));
    EXPECT_TRUE(tv::data::LogNewRecord(u"Quotations"_s, u"1001"_s, u"O'Brien"_s, QString()));
    EXPECT_EQ(dataValue(u"SELECT Count(*) FROM ACTIVITIES"_s), u"0"_s);
}

}  // namespace
}  // namespace tvtest
