#pragma once

#include "common/data/Cadeia.h"

#include <QObject>

class TDM;

// The NFS-e windows' own chains on the main connection, their rules bound by
// the main data module like its own: an agency's settings (parameter
// PAGENCIA), the e-mails sent for a note (PNE_NFSECODIGO) and the tax-code
// table. One per main data module, made on first use and owned by it.
class TDM_NFSe : public QObject
{
    Q_OBJECT

public:
    explicit TDM_NFSe(TDM &dm);

    Cadeia cds_NFSeConfiguracao;
    Cadeia cds_NFSEEMAIL;
    Cadeia cds_IBPT;
};

TDM_NFSe &ModuloNFSe(TDM &dm);

// The values a new NFSECONFIGURACAO row starts with: environment "H", RPS
// and batch 1, batches of 50 RPS, an ISS rate of 2 %, …
void PadroesConfiguracaoNFSe(ds::DataSet &d);
