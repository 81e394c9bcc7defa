#pragma once

#include <initializer_list>

class QComboBox;
class QWidget;

// A combo box with these entries, as the option tabs build them.
QComboBox* Auswahlliste(QWidget* parent, std::initializer_list<const char16_t*> eintraege,
                        bool editierbar = false);
