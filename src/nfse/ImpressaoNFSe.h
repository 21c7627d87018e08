#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class ConfiguracaoNFSe;
class QSqlDatabase;
class QWidget;
class TFrm_Cad_NFSE;
namespace rel {
struct Documento;
}

// Where the DANFSE goes on paper: with the print dialog, or straight to the
// default printer. False when nothing was printed; throws with the reason
// when the printer failed. Tests record the pages instead.
using ImpressoraDanfse = std::function<bool(const rel::Documento &documento, bool comDialogo, QWidget *pai)>;
ImpressoraDanfse &ImpressoraDanfseInstalada();

// The program's own e-mail service (the shell hands EnviarEmailServico in
// at start-up): sends, or tells the user why not and gives the reason.
using ServicoEmailNFSe = std::function<bool(const QString &para, const QString &assunto, const QString &texto,
                                            const QStringList &anexos, QString *motivo)>;
ServicoEmailNFSe &ServicoEmailProgramaNFSe();

struct EnvioEmailNFSe
{
    bool enviado = false;
    QString motivo;        // why not; never the password
    bool avisado = false;  // the program's service has told the user already
};

// One mail of a note through its agency's account (NC_EMAIL*: STARTTLS when
// NC_EMAILCONEXAOSEGURATLS is "S", TLS when NC_EMAILCONEXAOSEGURA is; the
// sender NC_EMAILREMETENTE under NC_RAZAOSOCIAL), or through the program's
// e-mail service when the agency names no server.
EnvioEmailNFSe EnviarEmailNFSe(const ConfiguracaoNFSe &configuracao, const QString &para, const QString &assunto,
                               const QString &texto, const QStringList &anexos);

// A mail that went: one NFSEEMAIL row (its time as "dd/MM/yyyy hh:mm:ss");
// the same mail logged twice in one second stays one row.
void RegistrarEmailNFSe(const QSqlDatabase &db, int nota, const QString &email);

// What the e-mail of a note carries: the own layout's link in the body and no
// file; otherwise the DANFSE PDF of the stored note as it is, made again when
// missing, older than the note's file, or the note cancelled (with its mark).
// Empty `erro` when ready; else it names the note (NF_CODIGO `codigoNota`)
// and why its PDF could not be made.
struct MensagemNotaNFSe
{
    QString texto;
    QStringList anexos;
    QString erro;
};
MensagemNotaNFSe PrepararEmailNota(const ConfiguracaoNFSe &configuracao, int codigoNota, const QString &corpo, const QString &arquivoXml,
                                   const QString &link, bool cancelada);

// Opens the note's link in the browser; one that is no http or https address
// is refused with a message naming it.
void AbrirLinkNFSe(const QString &link);

// The registry's operations: "DANFSE", "Imprimir Todas DANFSES", "Enviar
// Email"/"Selecionado" and "Todos".
void ImprimirDanfseRegistro(TFrm_Cad_NFSE &tela);
void ImprimirTodasDanfsesRegistro(TFrm_Cad_NFSE &tela);
void EnviarEmailRegistro(TFrm_Cad_NFSE &tela);
void EmailTodosRegistro(TFrm_Cad_NFSE &tela);

// Installs the DANFSE generator and the operations above.
void InstalarOperacoesImpressaoNFSe();
