/*
 * Gates typed characters and narrows the text for the checks.
 */
#include "ExpressionBox.h"

#include "Expression.h"

namespace tally {

bool KeyFilterAccepts(bool dealt, char32_t key) {
    // Testing the range first keeps the cast within ASCII.
    return !dealt || (key < 128 && IsValidChar(int(key)));
}

std::string BoxTextToBytes(const QString& text) {
    return text.toLatin1().toStdString();
}

}  // namespace tally
