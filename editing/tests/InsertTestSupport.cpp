#include "InsertTestSupport.h"

#include "document/BlQKTagTable.h"
#include "document/BlQK_Image.h"
#include "document/DataQK.h"
#include "editing/testsupport/DocumentBuilder.h"
#include "view/IScrLine.h"
#include "view/ScrTable.h"
#include "view/Scroll.h"

namespace InsertTestSupport {

BlQK_Image* LonePicture(GrCont& gc, const CharStyle& face) {
    DataQK d;
    DocumentBuilder(d, face).Picture(gc);
    BlQK* e = d.Unlink(d.first);
    e->prev = e->next = nullptr;
    return static_cast<BlQK_Image*>(e);
}

DataQK* Recording(int blocks, const CharStyle& face) {
    auto* d = new DataQK;
    DocumentBuilder(*d, face).Sound(blocks);
    return d;
}

std::vector<BlQKTagTable*> Tables(const DataQK& document) {
    std::vector<BlQKTagTable*> tables;
    for (BlQK* e = document.first; e; e = e->next)
        if (e->GetTypeCode() == BlQKType::kTable)
            tables.push_back(static_cast<BlQKTagTable*>(e));
    return tables;
}

ScrTable* LineOf(const Scroll& model, const BlQKTagTable* table) {
    for (IScrLine* l = model.lines.first; l; l = l->next)
        if (l->IsTable() && static_cast<ScrTable*>(l)->Table() == table)
            return static_cast<ScrTable*>(l);
    return nullptr;
}

}  // namespace InsertTestSupport
