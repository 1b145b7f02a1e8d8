#pragma once
// What the learner is told of an error that ends a handler: for a data file, which file,
// what is wrong with it and what to do, with the engine's own words as the detail.

#include <QString>

#include <exception>

class QWidget;

namespace hoshi {

struct ErrorText
{
    QString text;
    QString detail; // empty when the text says it all
};

ErrorText errorText(const std::exception &error);

// Shows errorText(error) in the standard error box.
void showException(const std::exception &error, QWidget *parent = nullptr);

} // namespace hoshi
