#include "content/register_content.h"

int main() {
    td::content::RegisterContent();
    return 0;
}
