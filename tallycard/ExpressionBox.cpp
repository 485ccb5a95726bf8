#include "ExpressionBox.h"

#include "Expression.h"

namespace tally {

bool KeyFilterAccepts(bool dealt, char16_t key) {
    return !dealt || IsValidChar(key);
}

std::string BoxTextToBytes(const QString& text) {
    return text.toLatin1().toStdString();
}

}  // namespace tally
