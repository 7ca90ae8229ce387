#pragma once

#include <QtGlobal>

class QObject;
class QString;

constexpr int WM_USER = 0x0400;

// The private messages by which windows talk to the window that opened them, each WM_USER + its
// number, sent with one of the codes named after it and a record pointer, a name, a number or
// null. A receiver reads the pointer through one accessor per message; only RunConversion is posted.
namespace WindowMessage {
enum : int {
    // To the hazard editor: an action was picked from the catalogue or the clipboard, or a
    // calculator wrote its result into a variant (the variant 0-2 as the number).
    ParamPicked = WM_USER + 1,
    ActionPicked = 22,
    ActionPickedToo = 32, // taken as ActionPicked; no sender uses it today
    CalculatorResult = 43,

    // To the lists of hazards: a hazard was changed (the hazard), a pair's hazard updated its
    // template, or hazards were added (the hazard added, or null for several).
    HazardChanged = WM_USER + 2,
    HazardEdited = 1,
    TemplateUpdated = 11,
    HazardsAdded = 21,

    // To the company choice: a company was saved or imported (its id as the number).
    CompanyChanged = WM_USER + 4,
    CompanySaved = 10,

    // To the share dialog from the list of works: a work was picked (the work, or null when the
    // list tells its owner).
    WorkPicked = WM_USER + 5,

    // To the profiles window: the share dialog added or changed a work's share, or the name
    // dialog closed (the profile grid row as the number).
    ProfileWorkChanged = WM_USER + 6,
    WorkShareAdded = 40,
    WorkShareChanged = 41,
    NameDialogClosed = 42,

    // To the owner of a name editor, with the proposed name: the answer is above 0 when the name
    // is already used.
    NameCheck = WM_USER + 7,

    // To the archive window: the archive folder was chosen (the folder); to the main window:
    // open the company choice again after a restore.
    ArchiveStep = WM_USER + 8,
    ArchiveFolderChosen = 44,
    ArchiveRestored = 45,

    // To the list of limit values from its editor, an entry was edited (the entry); to the
    // hazard editor from the list, the list changed.
    LimitValues = WM_USER + 9,
    LimitValueEdited = 0,
    LimitValuesChanged = 1,

    // To the login window, posted by the new-version notice: run the conversion program now.
    RunConversion = WM_USER + 10,
    ConvertNow = 1,

    // To the works-and-places window: its list of works changed.
    WorksChanged = WM_USER + 11,
    WorkListChanged = 15,

    // To the employee editor from the task editor: a task was saved.
    TaskSaved = WM_USER + 12,
    OneTimeTask = 1,
    PeriodicTask = 2,

    // To the action categories from their editor (the category): is the name used (the answer
    // is the category id -2), one added, one changed; to the action catalogue when the categories
    // close: read them again (the number CategoriesClosed too).
    ActionCategory = WM_USER + 13,
    CategoryNameCheck = 1,
    CategoryAdded = 2,
    CategoryChanged = 3,
    CategoriesClosed = 6,

    // To the action catalogue from its editor (the action): is the description used (the answer
    // is the action id -2), one added, one changed.
    ActionSaved = WM_USER + 14,
    ActionNameCheck = 11,
    ActionAdded = 12,
    ActionChanged = 13,

    // From the assessment register and its editor (the entry, valid during the message only):
    // an entry was added, changed, or picked for the opener.
    AssessmentEntry = WM_USER + 15,
    AssessmentAdded = 20,
    AssessmentChanged = 21,
    AssessmentPicked = 23,

    // To the owner of a measurement register window: a record was added (with the record) or
    // changed in place.
    RegisterRecord = WM_USER + 17,
    RegisterEntryAdded = 100,
    RegisterEntryChanged = 101,
    RegisterCardAdded = 102,
    RegisterCardChanged = 103,
    RegisterYearAdded = 104,
    RegisterYearChanged = 105,
    RegisterMeasurementChanged = 106,
    RegisterEmploymentChanged = 107,

    // To the hazard categories from their editors (the category or the link): one added, is the
    // name used, one changed, a link added, is the link there (the answer 1 when used).
    HazardCategory = WM_USER + 18,
    HazardCategoryAdded = 110,
    HazardCategoryNameCheck = 111,
    HazardCategoryChanged = 112,
    HazardCategoryLinked = 113,
    HazardCategoryLinkCheck = 114,

    // To the hazard descriptions from their editor (the description): one added, is the name
    // used (the answer 1 when used), one changed (-1 when it could not be stored), one deleted.
    HazardDescription = WM_USER + 19,
    DescriptionAdded = 120,
    DescriptionNameCheck = 121,
    DescriptionChanged = 122,
    DescriptionDeleted = 123,
};
} // namespace WindowMessage

// A number carried in place of a record pointer, and back.
inline void* numberAsPointer(int number) { return reinterpret_cast<void*>(qintptr(number)); }
inline int pointerAsNumber(void* pointer) { return int(reinterpret_cast<qintptr>(pointer)); }

// NameCheck's payload: the name proposed, or null.
inline const QString* proposedName(void* pointer) { return static_cast<const QString*>(pointer); }

class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    // Answers the message synchronously; 0 when the receiver does not handle it.
    virtual int Perform(int message, int code, void* pointer) = 0;
};

// Delivers the message at once; 0 when the target is null or receives no messages.
int sendMessage(QObject* target, int message, int code = 0, void* pointer = nullptr);

// Queues the message through the event loop; it is dropped when the target is gone by then.
void postMessage(QObject* target, int message, int code = 0, void* pointer = nullptr);
