/*
 * Edits the program's options on pages picked from a list at the left. Values go from
 * RiskStore->Options into the controls in LoadOptions and back in SaveOptions: check boxes through
 * the optionChecks table, radio groups, slider and archive fields one by one. Edits meet in
 * Changed, which clears Saved and enables the save button, while m_loading keeps the filling of
 * the controls from counting as an edit. The controls must exist before LoadOptions runs, and
 * closing with unsaved edits asks first.
 */
#include "shell/Opcje.h"

#include "data/Options.h"
#include "data/RiskStore.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MessageBoxes.h"
#include "shell/WlasciwosciArch.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

// LoadOptions and SaveOptions both walk this table, so a check box without a row here is neither
// filled nor stored. Each name must equal the object name given to addCheck, because the box is
// looked up by it and used directly.
const QList<OptionCheck>& optionChecks()
{
    static const QList<OptionCheck> checks = {
        {"CB_Asystent", &TOptions::Asystent, false},
        {"CB_Asystent_Blend", &TOptions::AsystentBlend, false},
        {"CBDate", &TOptions::WydrukData, false},
        {"CBChar", &TOptions::Charakterystyka, false},
        {"CBMetodName", &TOptions::QRMetoda, false},
        {"CBEkspozycja", &TOptions::QREkspo, false},
        {"CBZagNewPage", &TOptions::QRZagNew, false},
        {"CBFooter", &TOptions::QRFooter, false},
        {"CBTytulStanowisko", &TOptions::QRTytulStan, false},
        {"CBTytulSzczegolowa", &TOptions::QRTytulSzczegol, false},
        {"CBOpisMetodyStanowisko", &TOptions::QROpisMetodyStan, false},
        {"CBOpisMetodySzczegolowa", &TOptions::QROpisMetodySzczegol, false},
        // Ticked means the manual choice of the exposure is blocked.
        {"WEkspozycji", &TOptions::EdycjaEkspozycji, true},
        {"CBImportRiskScore", &TOptions::ImportRiskScore, false},
        {"CBImportPN", &TOptions::ImportPN, false},
        {"CBPasswordProtect", &TOptions::ExportPasswordProtect, false},
        {"CBHaslo", &TOptions::ExportHasloSame, false},
        {"CB_SendDataWithMail", &TOptions::SendDataWithMail, false},
        {"CB_SendSystemInfo", &TOptions::SendSystemInfo, false},
    };
    return checks;
}

// Gives -1 when no button is checked; SaveOptions relies on that to leave the stored value alone.
int TRadioGroup::itemIndex() const
{
    return Items->checkedId();
}

void TRadioGroup::setItemIndex(int index)
{
    // An index without a button changes nothing. With buttons 0 and 1, a stored 5 on a fresh group
    // leaves both unchecked, and itemIndex then answers -1.
    if (QAbstractButton* button = Items->button(index))
        button->setChecked(true);
}

TViewOpcje::TViewOpcje(QWidget* owner) : FormBase(owner, FormKind::MdiChild)
{
    setObjectName("ViewOpcje");
    // Must come before LoadOptions, which writes straight into the controls made here.
    buildUi();
    placeOnMainWindow(100);
    lockOwner();
    runCommand([this] { LoadOptions(); });
}

QCheckBox* TViewOpcje::addCheck(const QString& name, const QString& caption)
{
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    // clicked comes from the user and not from setChecked, so ticking a box in code does not mark
    // the dialog as changed.
    connect(box, &QCheckBox::clicked, this, [this] { Changed(); });
    return box;
}

TRadioGroup TViewOpcje::addRadioGroup(const QString& name, const QString& caption, const QStringList& items)
{
    TRadioGroup group;
    group.Box = new QGroupBox(caption, this);
    group.Box->setObjectName(name);
    group.Items = new QButtonGroup(group.Box);
    auto* layout = new QVBoxLayout(group.Box);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], group.Box);
        radio->setObjectName(name + "_" + QString::number(i));
        // The position in items becomes the button's id and so the number stored in the option: in
        // RGWymag "zawsze" is 0 and "nigdy" is 2. Reordering the captions would change the meaning
        // of values already saved.
        group.Items->addButton(radio, i);
        layout->addWidget(radio);
    }
    connect(group.Items, &QButtonGroup::idClicked, this, [this] { Changed(); });
    return group;
}

// The boxes were created as children of the dialog; adding them to the layout moves them under the
// page. findChild searches all levels, so the lookup by name still finds them there.
QWidget* TViewOpcje::checkPage(const QList<QCheckBox*>& boxes)
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    for (QCheckBox* box : boxes)
        layout->addWidget(box);
    layout->addStretch(1);
    return page;
}

QWidget* TViewOpcje::generalPage()
{
    CB_Zgr =
        addRadioGroup("CB_Zgr", " Domyślnie pokazuj zagrożenia wzorcowe: ", {"Wszystkie", "Oznaczone jako widoczne"});
    CB_Asystent = addCheck("CB_Asystent", "Chcę aby asystent uruchamiał się wraz z programem.");
    CB_Asystent_Blend =
        addCheck("CB_Asystent_Blend", "Ustaw asystenta przezroczystym (tylko dla systemów NT, 2000, XP)");
    // toggled is used besides the clicked of addCheck because it also fires when LoadOptions
    // changes the tick, so the slider is enabled or disabled then too.
    connect(CB_Asystent_Blend, &QCheckBox::toggled, this, [this] { CB_Asystent_BlendClick(); });
    TB_AsystentBlendValue = new QSlider(Qt::Horizontal, this);
    TB_AsystentBlendValue->setObjectName("TB_AsystentBlendValue");
    // The slider clamps to this range: a stored 5 is shown as 20, and the next save writes 20.
    TB_AsystentBlendValue->setRange(20, 255);
    TB_AsystentBlendValue->setTickInterval(5);
    TB_AsystentBlendValue->setTickPosition(QSlider::TicksBelow);
    // Connected only after setRange, which already moves the value from 0 to 20. The handler uses
    // LAsystentBlendValue and BSave, and neither exists at that moment.
    connect(TB_AsystentBlendValue, &QSlider::valueChanged, this, [this] { TB_AsystentBlendValueChange(); });
    LAsystentBlendValue = new QLabel(this);
    LAsystentBlendValue->setObjectName("LAsystentBlendValue");
    LAsystentBlendValue->setMinimumWidth(30);
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(CB_Zgr.Box);
    layout->addWidget(CB_Asystent);
    layout->addWidget(CB_Asystent_Blend);
    auto* blend = new QHBoxLayout;
    blend->addWidget(TB_AsystentBlendValue, 1);
    blend->addWidget(LAsystentBlendValue);
    layout->addLayout(blend);
    layout->addStretch(1);
    return page;
}

QWidget* TViewOpcje::printPage()
{
    CBDate = addCheck("CBDate", "Pokaż datę na wydruku");
    // Keeps the date source group enabled only while the date is to be printed, also when the tick
    // is set in code.
    connect(CBDate, &QCheckBox::toggled, this, [this] { CBDateClick(); });
    RB_Date = addRadioGroup("RB_Date", QString(), {"Pokaż datę z systemu", "Pytaj o datę"});
    RGWymag = addRadioGroup("RGWymag", " Drukuj wymagania dotyczące stanowiska pracy  ",
                            {"zawsze", "pytaj przy każdym wydruku", "nigdy"});
    CBChar = addCheck("CBChar", "Pokaż unikalne charakterystyki zagrożeń");
    CBMetodName = addCheck("CBMetodName", "Pokaż nazwę metody");
    CBEkspozycja = addCheck("CBEkspozycja", "Drukuj opis ekspozycji");
    CBZagNewPage = addCheck("CBZagNewPage", "Drukuj zagrożenia od nowej strony");
    RBUniversalRaports =
        addRadioGroup("RBUniversalRaports", " Wydruki list drukuj w pozycji : ", {"Poziomej", "Pionowej"});
    CBFooter = addCheck("CBFooter", "Drukuj stopkę \"ORBEX\" na wydrukach");
    CBTytulStanowisko = addCheck("CBTytulStanowisko", "Drukuj tytułową stronę na stanowiskowej karcie oceny ryzyka");
    CBTytulSzczegolowa = addCheck("CBTytulSzczegolowa", "Drukuj tytułową stronę na szczegółowej karcie oceny ryzyka");
    CBOpisMetodyStanowisko =
        addCheck("CBOpisMetodyStanowisko", "Drukuj opis metody na stanowiskowej karcie oceny ryzyka");
    CBOpisMetodySzczegolowa =
        addCheck("CBOpisMetodySzczegolowa", "Drukuj opis metody na szczegółowej karcie oceny ryzyka");
    auto* page = new QWidget(this);
    auto* columns = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    left->addWidget(CBDate);
    left->addWidget(RB_Date.Box);
    left->addWidget(RGWymag.Box);
    left->addWidget(RBUniversalRaports.Box);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    for (QCheckBox* box : {CBChar, CBMetodName, CBEkspozycja, CBZagNewPage, CBFooter, CBTytulStanowisko,
                           CBTytulSzczegolowa, CBOpisMetodyStanowisko, CBOpisMetodySzczegolowa})
        right->addWidget(box);
    right->addStretch(1);
    columns->addLayout(left);
    columns->addLayout(right, 1);
    return page;
}

QWidget* TViewOpcje::pnPage()
{
    RGSkala = addRadioGroup("RGSkala", " Sposób liczenia ryzyka: ", {"Skala trzystopniowa", "Skala pięciostopniowa"});
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(RGSkala.Box);
    layout->addStretch(1);
    return page;
}

QWidget* TViewOpcje::riskScorePage()
{
    auto* group = new QGroupBox(" Rozkład ekspozycji : ", this);
    // Both radios share the parent group, so Qt unchecks one when the other is checked and no
    // QButtonGroup is needed. SaveOptions therefore looks at RBEkspNew alone.
    RBEkspOld = new QRadioButton("Rozkład A", group);
    RBEkspOld->setObjectName("RBEkspOld");
    RBEkspNew = new QRadioButton("Rozkład B", group);
    RBEkspNew->setObjectName("RBEkspNew");
    for (QRadioButton* radio : {RBEkspOld, RBEkspNew})
        connect(radio, &QRadioButton::clicked, this, [this] { Changed(); });
    auto* radios = new QHBoxLayout(group);
    radios->addWidget(RBEkspOld);
    radios->addWidget(RBEkspNew);
    radios->addStretch(1);
    WEkspozycji = addCheck("WEkspozycji", "Zablokowany ręczny wybór ekspozycji");
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    for (const char* text :
         {"Wartości procentowe ekspozycji z tabelki (e) są porównywane z iloczynem udziału % PZP i MOP w profilu pracy "
          "i na tej podstawie jest wyliczana ekspozycja podstawiana do wzoru Risk Score.",
          "Rozkład A - rozkład stosowany poniżej wersji 1.3 programu. Rozkład B - rozkład dostępny od wersji 1.3 "
          "(bardziej realistyczny)."}) {
        auto* label = new QLabel(QString::fromUtf8(text), page);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    layout->addWidget(group);
    layout->addWidget(WEkspozycji);
    layout->addStretch(1);
    return page;
}

QWidget* TViewOpcje::archivePage()
{
    Archive = new ArchiveControls(this);
    // Goes through Changed like the other controls, so anything reported while LoadOptions fills
    // the archive fields is ignored.
    connect(Archive, &ArchiveControls::changed, this, [this] { Changed(); });
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Archive);
    layout->addStretch(1);
    return page;
}

void TViewOpcje::buildUi()
{
    setWindowTitle("Opcje programu ...");
    setMinimumSize(657, 368);
    TreeViewOpcje = new QTreeWidget(this);
    TreeViewOpcje->setObjectName("TreeViewOpcje");
    TreeViewOpcje->setHeaderHidden(true);
    TreeViewOpcje->setRootIsDecorated(false);
    TreeViewOpcje->setFixedWidth(180);
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName("PageControl1");
    CBImportRiskScore =
        addCheck("CBImportRiskScore", "Zaktualizuj puste ustawienia dla metody RiskScore w zagrożeniach wzorcowych");
    CBImportPN = addCheck("CBImportPN", "Zaktualizuj puste ustawienia dla metody PN-N-18002 w zagrożeniach wzorcowych");
    CBPasswordProtect = addCheck("CBPasswordProtect", "Plik eksportu przedsiębiorstwa chroń hasłem.");
    CBHaslo = addCheck("CBHaslo", "Domyślnie ustaw hasło identyczne jak przy logowaniu.");
    CB_SendDataWithMail =
        addCheck("CB_SendDataWithMail", "Wysyłając pocztą sugestie do programu wyślij także moje dane w programie.");
    CB_SendSystemInfo =
        addCheck("CB_SendSystemInfo", "Wysyłając pocztą sugestie do programu wyślij także informacje o systemie.");
    // The order here must match the captions added to TreeViewOpcje below, since the row number is
    // used as the page number: "Risk Score" is row 3 and riskScorePage() is page 3. A new page
    // needs its caption at the same position. The last three pages hold nothing but check boxes,
    // so checkPage is enough for them.
    for (QWidget* page : {generalPage(), printPage(), pnPage(), riskScorePage(), archivePage(),
                          checkPage({CBImportRiskScore, CBImportPN}), checkPage({CBPasswordProtect, CBHaslo}),
                          checkPage({CB_SendDataWithMail, CB_SendSystemInfo})})
        PageControl1->addWidget(page);
    connect(TreeViewOpcje, &QTreeWidget::currentItemChanged, this, [this] { TreeViewOpcjeChange(); });

    BClose = namedButton(this, "BClose", "Zamknij");
    BSave = namedButton(this, "BSave", "Zapisz");
    connectCommand(BClose, &TViewOpcje::BCloseClick);
    connectCommand(BSave, &TViewOpcje::SaveOptions);
    setCancelButton(BClose);
    QHBoxLayout* buttons = buttonRow({createSuggestionButton()}, {BSave, BClose});
    auto* body = new QHBoxLayout;
    body->addWidget(TreeViewOpcje);
    body->addWidget(PageControl1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(720, 420);

    for (const char* text : {"Ogólne", "Wydruki", "PN-N-18002", "Risk Score", "Archiwizacja", "Import przedsiębiorstwa",
                             "Eksport przedsiębiorstwa", "Sugestie do programu"})
        new QTreeWidgetItem(TreeViewOpcje, {QString::fromUtf8(text)});
}

// The one place that changes Saved, so the save button is enabled exactly when canClose would ask
// about changes.
void TViewOpcje::setSaved(bool saved)
{
    Saved = saved;
    BSave->setEnabled(!saved);
}

void TViewOpcje::Changed()
{
    if (!m_loading)
        setSaved(false);
}

void TViewOpcje::TreeViewOpcjeChange()
{
    // Without a current item the index is -1 and the shown page stays.
    const int index = TreeViewOpcje->indexOfTopLevelItem(TreeViewOpcje->currentItem());
    if (index >= 0 && index < PageControl1->count())
        PageControl1->setCurrentIndex(index);
}

void TViewOpcje::CBDateClick()
{
    // Disabling the group keeps its checked item, so the choice is still saved and is there again
    // when the date is switched back on.
    RB_Date.Box->setEnabled(CBDate->isChecked());
}

void TViewOpcje::CB_Asystent_BlendClick()
{
    // The label is written here as well because LoadOptions calls this directly, and the slider
    // sends no valueChanged when the loaded value equals the one it already has.
    LAsystentBlendValue->setText(QString::number(TB_AsystentBlendValue->value()));
    TB_AsystentBlendValue->setEnabled(CB_Asystent_Blend->isChecked());
    LAsystentBlendValue->setEnabled(CB_Asystent_Blend->isChecked());
}

void TViewOpcje::TB_AsystentBlendValueChange()
{
    LAsystentBlendValue->setText(QString::number(TB_AsystentBlendValue->value()));
    // Unlike clicked, valueChanged also fires for setValue in code, so during loading only
    // m_loading keeps this from marking the dialog as changed.
    Changed();
}

void TViewOpcje::LoadOptions()
{
    TOptions* options = RiskStore->Options;
    if (!options)
        return;
    options->LoadFromRegistry();
    // Set before the first control is touched and cleared after the last one, so that signals
    // raised by the filling do not enable the save button.
    m_loading = true;
    // The != works as an exclusive or. For WEkspozycji, EdycjaEkspozycji true with inverted true
    // gives false, an empty box; for the other rows inverted is false and the value passes
    // unchanged.
    for (const OptionCheck& check : optionChecks())
        findChild<QCheckBox*>(check.control)->setChecked(options->*check.option != check.inverted);
    CB_Zgr.setItemIndex(options->ZagrShow);
    TB_AsystentBlendValue->setValue(options->AsystentBlendValue);
    // Called by hand because toggled is silent when the state does not change. A box that starts
    // unticked and loads as false would otherwise leave its slider enabled; the same holds for
    // CBDateClick and the date group.
    CB_Asystent_BlendClick();
    CBDateClick();
    RB_Date.setItemIndex(options->Date_Kind);
    RGWymag.setItemIndex(options->Wymagania);
    RBUniversalRaports.setItemIndex(options->QRUniversal);
    RGSkala.setItemIndex(options->PN_Skala);
    (options->ObliczanieEkspozycji == 0 ? RBEkspOld : RBEkspNew)->setChecked(true);
    Archive->EPath->setText(options->ArchPath);
    Archive->setItemIndex(archTimeIndex(options->ArchTime));
    m_loading = false;
    // Selecting the first row brings up page 0 through TreeViewOpcjeChange.
    TreeViewOpcje->setCurrentItem(TreeViewOpcje->topLevelItem(0));
    setSaved(true);
}

void TViewOpcje::SaveOptions()
{
    TOptions* options = RiskStore->Options;
    if (!options)
        return;
    // The folder is tested before any option is written. A refused folder thus leaves all options
    // as they were and Saved false, which canClose uses to keep the dialog open.
    const QString folder = withTrailingSeparator(Archive->EPath->text().trimmed());
    if (archiveFolderInsideData(folder)) {
        refuseArchiveFolder(folder, this);
        return;
    }
    // The same exclusive or undoes the inversion of LoadOptions: an empty WEkspozycji gives false
    // != true, so EdycjaEkspozycji becomes true again.
    for (const OptionCheck& check : optionChecks())
        options->*check.option = findChild<QCheckBox*>(check.control)->isChecked() != check.inverted;
    // A group with no item checked (its stored value is none of its items) keeps that value.
    const auto keepUnlessChosen = [](int& option, const TRadioGroup& group) {
        // With a stored 5 in a group of two, itemIndex is -1 and the 5 survives the save; once the
        // user picks the second button, 1 replaces it.
        if (const int index = group.itemIndex(); index >= 0)
            option = index;
    };
    keepUnlessChosen(options->ZagrShow, CB_Zgr);
    options->AsystentBlendValue = TB_AsystentBlendValue->value();
    keepUnlessChosen(options->Date_Kind, RB_Date);
    keepUnlessChosen(options->Wymagania, RGWymag);
    keepUnlessChosen(options->QRUniversal, RBUniversalRaports);
    keepUnlessChosen(options->PN_Skala, RGSkala);
    // LoadOptions shows every value other than 0 as RBEkspNew, so such a value is written back as
    // 1.
    options->ObliczanieEkspozycji = RBEkspNew->isChecked() ? 1 : 0;
    // With an empty folder field both ArchPath and ArchTime keep their stored values; the time is
    // written only together with a folder.
    if (!folder.isEmpty()) {
        Archive->EPath->setText(folder);
        options->ArchPath = folder;
        options->ArchTime = archTimeValue(Archive->itemIndex());
    }
    options->SaveToRegistry();
    // Comes last, so a change reported while the folder is written back into its field does not
    // leave the dialog marked as unsaved. If the registry write throws, this is not reached and
    // the edits still count as unsaved.
    setSaved(true);
}

void TViewOpcje::BCloseClick()
{
    close();
}

// Decides whether the dialog may close. With nothing unsaved it agrees without asking; otherwise
// the answer decides, and anything but yes or no, such as cancel, keeps the dialog open.
bool TViewOpcje::canClose()
{
    if (Saved)
        return true;
    // For yes, the result of runCommand alone is not enough: SaveOptions returns normally after
    // refusing the archive folder, and only Saved tells that case from a real save.
    switch (askYesNoCancel("Czy zapisać wprowadzone zmiany?", "Zapis...", MsgIcon::Information, this)) {
    // A refused save keeps the dialog open with what was typed.
    case MsgAnswer::Yes: return runCommand([this] { SaveOptions(); }) && Saved;
    case MsgAnswer::No: return true;
    default: return false;
    }
}

void TViewOpcje::closeEvent(QCloseEvent* event)
{
    FormBase::closeEvent(event);
    // Runs only once the close is accepted, because after a cancelled one the folder may still be
    // edited.
    if (event->isAccepted())
        sendArchiveFolder(Owner(), Archive->EPath->text());
}
