/*
 * Shows a measurement offer and turns it into the state of the Apply button. The owning dialog
 * passes each new offer to Show, listens to IncludeAudioToggled and reads the choice back through
 * IncludeAudio. Show leaves the check state alone, so it never sets off that signal itself.
 * CanApply reads the button's state, so Show has to run first: a new button starts enabled.
 */
#include "ui/measurement_offer_panel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "planner/texts.h"
#include "ui/desktop.h"

namespace {

namespace measuring = planner::texts::measuring;

QString Text(const std::string& text) { return QString::fromStdString(text); }
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// In a dialog an auto-default button becomes the default as soon as it has the focus, so Enter
// would press Close after a Tab to it. With this off, only setDefault decides.
void LeaveEnterToTheDefault(QPushButton* button) { button->setAutoDefault(false); }

MeasurementOfferPanel::MeasurementOfferPanel(QWidget* parent) : QWidget(parent) {
  includeAudioCheck_ = new QCheckBox(Text(measuring::kIncludeAudio));
  includeAudioCheck_->setObjectName(QStringLiteral("includeAudioCheck"));
  includeAudioCheck_->setChecked(true);
  // Hidden explicitly, so showing the panel does not bring the box up before an offer asks for it.
  // It stays checked while hidden, and IncludeAudio then still returns true.
  includeAudioCheck_->setVisible(false);
  settingsLabel_ = new QLabel;
  settingsLabel_->setObjectName(QStringLiteral("settingsLabel"));
  notesLabel_ = new QLabel;
  notesLabel_->setObjectName(QStringLiteral("notesLabel"));
  notesLabel_->setWordWrap(true);
  auto* applies = new QGroupBox(Text(measuring::kApplyGroup));
  auto* appliesLayout = new QVBoxLayout(applies);
  appliesLayout->addWidget(includeAudioCheck_);
  appliesLayout->addWidget(settingsLabel_);
  appliesLayout->addWidget(notesLabel_);

  applyButton_ = new QPushButton(Text(measuring::kApply));
  applyButton_->setObjectName(QStringLiteral("applyButton"));
  closeButton_ = new QPushButton(Text(measuring::kClose));
  closeButton_->setObjectName(QStringLiteral("closeButton"));
  LeaveEnterToTheDefault(applyButton_);
  LeaveEnterToTheDefault(closeButton_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(applyButton_);
  buttons->addWidget(closeButton_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(applies);
  layout->addLayout(buttons);
  connect(includeAudioCheck_, &QCheckBox::toggled, this,
          &MeasurementOfferPanel::IncludeAudioToggled);
}

void MeasurementOfferPanel::Show(const planner::MeasurementOffer& offer) {
  // Shown only where it changes, so that a click on the box keeps its focus.
  if (includeAudioCheck_->isVisibleTo(this) != offer.offerAudio)
    includeAudioCheck_->setVisible(offer.offerAudio);
  settingsLabel_->setText(Text(offer.settingsText));
  notesLabel_->setText(Text(offer.notesText));
  const bool canApply = offer.toApply.has_value();
  applyButton_->setEnabled(canApply);
  // Without a measurement neither button of the panel is the default, so Enter does not fall
  // through to Close.
  applyButton_->setDefault(canApply);
}

bool MeasurementOfferPanel::IncludeAudio() const { return includeAudioCheck_->isChecked(); }

bool MeasurementOfferPanel::CanApply() const { return applyButton_->isEnabled(); }

// No question means nothing would be lost, and the user is not asked. Otherwise the question
// itself says which answer is preselected, and the user's answer is the result.
bool MayClose(Desktop& desktop, QWidget* dialog, const std::optional<planner::Question>& question) {
  if (!question) return true;
  return desktop.Ask(dialog, Text(question->title), Text(question->text),
                     question->defaultYes ? Desktop::DefaultAnswer::Yes : Desktop::DefaultAnswer::No,
                     Text(question->detail));
}
