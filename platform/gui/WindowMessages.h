#pragma once

#include <QtGlobal>

#include <type_traits>

class QObject;
class QString;

constexpr int WM_USER = 0x0400;

// The private messages by which windows talk to the window that opened them, each WM_USER + its
// number, sent with one of the codes named after it and a record pointer, a name, a number or
// null. Each message takes its own type of code, so a code of another message does not compile.
// A receiver reads the pointer through one accessor per message; only RunConversion is posted.

// A message whose codes are of type Code; a message without codes has Code void.
template <class Code>
struct Message {
    int id;
    constexpr operator int() const { return id; }
};

namespace WindowMessage {
// To the hazard editor: an action was picked from the catalogue or the clipboard, or a
// calculator wrote its result into a variant (the variant 0-2 as the number).
enum ParamPickedCode : int {
    ActionPicked = 22,
    ActionPickedToo = 32, // taken as ActionPicked; no sender uses it today
    CalculatorResult = 43,
};
inline constexpr Message<ParamPickedCode> ParamPicked{WM_USER + 1};

// To the lists of hazards: a hazard was changed (the hazard), a pair's hazard updated its
// template, or hazards were added (the hazard added, or null for several).
enum HazardChangedCode : int {
    HazardEdited = 1,
    TemplateUpdated = 11,
    HazardsAdded = 21,
};
inline constexpr Message<HazardChangedCode> HazardChanged{WM_USER + 2};

// To the company choice: a company was saved or imported (its id as the number).
enum CompanyChangedCode : int {
    CompanySaved = 10,
};
inline constexpr Message<CompanyChangedCode> CompanyChanged{WM_USER + 4};

// To the share dialog from the list of works: a work was picked (the work, or null when the
// list tells its owner).
inline constexpr Message<void> WorkPicked{WM_USER + 5};

// To the profiles window: the share dialog closed without a share, added or changed a work's
// share, or the name dialog closed (the profile grid row as the number).
enum ProfileWorkChangedCode : int {
    WorkShareDropped = 0,
    WorkShareAdded = 40,
    WorkShareChanged = 41,
    NameDialogClosed = 42,
};
inline constexpr Message<ProfileWorkChangedCode> ProfileWorkChanged{WM_USER + 6};

// To the owner of a name editor, with the proposed name: the answer is above 0 when the name
// is already used.
inline constexpr Message<void> NameCheck{WM_USER + 7};

// To the archive window: the archive folder was chosen (the folder); to the main window:
// open the company choice again after a restore.
enum ArchiveStepCode : int {
    ArchiveFolderChosen = 44,
    ArchiveRestored = 45,
};
inline constexpr Message<ArchiveStepCode> ArchiveStep{WM_USER + 8};

// To the list of limit values from its editor, an entry was edited (the entry); to the
// hazard editor from the list, the list changed.
enum LimitValuesCode : int {
    LimitValueEdited = 0,
    LimitValuesChanged = 1,
};
inline constexpr Message<LimitValuesCode> LimitValues{WM_USER + 9};

// To the login window, posted by the new-version notice: run the conversion program now.
enum RunConversionCode : int {
    ConvertNow = 1,
};
inline constexpr Message<RunConversionCode> RunConversion{WM_USER + 10};

// To the works-and-places window: its list of works changed.
enum WorksChangedCode : int {
    WorkListChanged = 15,
};
inline constexpr Message<WorksChangedCode> WorksChanged{WM_USER + 11};

// To the employee editor from the task editor: a task was saved.
enum TaskSavedCode : int {
    OneTimeTask = 1,
    PeriodicTask = 2,
};
inline constexpr Message<TaskSavedCode> TaskSaved{WM_USER + 12};

// To the action categories from their editor (the category): is the name used (the answer
// is the category id -2), one added, one changed; to the action catalogue when the categories
// close: read them again (the number CategoriesClosed too).
enum ActionCategoryCode : int {
    CategoryNameCheck = 1,
    CategoryAdded = 2,
    CategoryChanged = 3,
    CategoriesClosed = 6,
};
inline constexpr Message<ActionCategoryCode> ActionCategory{WM_USER + 13};

// To the action catalogue from its editor (the action): is the description used (the answer
// is the action id -2), one added, one changed.
enum ActionSavedCode : int {
    ActionNameCheck = 11,
    ActionAdded = 12,
    ActionChanged = 13,
};
inline constexpr Message<ActionSavedCode> ActionSaved{WM_USER + 14};

// From the assessment register and its editor (the entry, valid during the message only):
// an entry was added, changed, or picked for the opener.
enum AssessmentEntryCode : int {
    AssessmentAdded = 20,
    AssessmentChanged = 21,
    AssessmentPicked = 23,
};
inline constexpr Message<AssessmentEntryCode> AssessmentEntry{WM_USER + 15};

// To the owner of a measurement register window: a record was added (with the record) or
// changed in place.
enum RegisterRecordCode : int {
    RegisterEntryAdded = 100,
    RegisterEntryChanged = 101,
    RegisterCardAdded = 102,
    RegisterCardChanged = 103,
    RegisterYearAdded = 104,
    RegisterYearChanged = 105,
    RegisterMeasurementChanged = 106,
    RegisterEmploymentChanged = 107,
};
inline constexpr Message<RegisterRecordCode> RegisterRecord{WM_USER + 17};

// To the hazard categories from their editors (the category or the link): one added, is the
// name used, one changed, a link added, is the link there (the answer 1 when used).
enum HazardCategoryCode : int {
    HazardCategoryAdded = 110,
    HazardCategoryNameCheck = 111,
    HazardCategoryChanged = 112,
    HazardCategoryLinked = 113,
    HazardCategoryLinkCheck = 114,
};
inline constexpr Message<HazardCategoryCode> HazardCategory{WM_USER + 18};

// To the hazard descriptions from their editor (the description): one added, is the name
// used (the answer 1 when used), one changed (-1 when it could not be stored), one deleted.
enum HazardDescriptionCode : int {
    DescriptionAdded = 120,
    DescriptionNameCheck = 121,
    DescriptionChanged = 122,
    DescriptionDeleted = 123,
};
inline constexpr Message<HazardDescriptionCode> HazardDescription{WM_USER + 19};
} // namespace WindowMessage

// A number carried in place of a record pointer, and back.
inline void* numberAsPointer(int number)
{
    return reinterpret_cast<void*>(qintptr(number));
}
inline int pointerAsNumber(void* pointer)
{
    return int(reinterpret_cast<qintptr>(pointer));
}

// NameCheck's payload: the name proposed, or null.
inline const QString* proposedName(void* pointer)
{
    return static_cast<const QString*>(pointer);
}

template <class Code>
int sendMessage(QObject* target, Message<Code> message, std::type_identity_t<Code> code, void* pointer = nullptr);
int sendMessage(QObject* target, Message<void> message, void* pointer = nullptr);
template <class Code>
void postMessage(QObject* target, Message<Code> message, std::type_identity_t<Code> code, void* pointer = nullptr);

// The untyped delivery, reached only through sendMessage and postMessage, which take only the
// message's own codes.
class MessageWire {
    static int send(QObject* target, int message, int code, void* pointer);
    static void post(QObject* target, int message, int code, void* pointer);

    template <class Code>
    friend int sendMessage(QObject* target, Message<Code> message, std::type_identity_t<Code> code, void* pointer);
    friend int sendMessage(QObject* target, Message<void> message, void* pointer);
    template <class Code>
    friend void postMessage(QObject* target, Message<Code> message, std::type_identity_t<Code> code, void* pointer);
};

class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;

protected:
    // Answers the message synchronously; 0 when the receiver does not handle it. Only the wire
    // calls it, so a code is always one of the message's own.
    virtual int Perform(int message, int code, void* pointer) = 0;

private:
    friend class MessageWire;
};

// Delivers the message at once; 0 when the target is null or receives no messages.
template <class Code>
int sendMessage(QObject* target, Message<Code> message, std::type_identity_t<Code> code, void* pointer)
{
    return MessageWire::send(target, message.id, code, pointer);
}

inline int sendMessage(QObject* target, Message<void> message, void* pointer)
{
    return MessageWire::send(target, message.id, 0, pointer);
}

// Queues the message through the event loop; it is dropped when the target is gone by then.
template <class Code>
void postMessage(QObject* target, Message<Code> message, std::type_identity_t<Code> code, void* pointer)
{
    MessageWire::post(target, message.id, code, pointer);
}
