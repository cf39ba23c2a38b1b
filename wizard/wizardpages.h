#pragma once

class Ui_WizardMainWindow;

// The step pages of the wizard as the window shows them: the English texts
// of the ratings page, and the places of what the form puts one over the
// other. The form carries each help text twice, Chinese and English, at
// nearly the same place; the window shows the English one where its
// constructor sets English texts and moves it into the Chinese one's place.
namespace wizardpages
{

void applyRatingsTexts(Ui_WizardMainWindow *ui);
void layOutPages(Ui_WizardMainWindow *ui);

} // namespace wizardpages
