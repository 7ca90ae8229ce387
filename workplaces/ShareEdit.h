#pragma once

#include <functional>

class QLineEdit;

// Puts the share key filter on a share edit; Enter runs onEnter instead of entering a character.
void InstallShareKeyFilter(QLineEdit* edit, std::function<void()> onEnter = {});
