/*
 * Begins an insert by clicking the registry's own button, then fills in the property's address and
 * code only if the dataset did reach insert state.
 */
#include "properties/NovoRegistroImovel.h"

#include "common/forms/UCad_Pai.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"

#include <QPushButton>

void IniciarRegistroDoImovel(TFrm_Cad_Pai &registro, const QString &campoImovel, const QVariant &codigo, const QVariant &endereco)
{
    registro.BtnIncluir->click();
    ds::DataSet *novo = registro.DtSrc->dataSet();
    if (!novo || novo->state() != ds::DataSetState::Insert)
        return;
    novo->field(campoImovel).setValue(codigo);
    // A registry without this column simply gets no address.
    if (ds::Field *e = novo->findField(QStringLiteral("IM_ENDERECO")))
        e->setValue(endereco);
    novo->field(campoImovel).setText(codigo.toString());
}
