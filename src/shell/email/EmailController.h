#pragma once

#include "common/library/RemetenteEmail.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class TFrmEmailView;

// Sending one mail through the maker's e-mail web service: the agency's HTML
// template filled with the message, one JSON document posted to the address
// in Email/Templates/Config.txt + "SendEmail", success when the answer holds
// "SENT". Every attempt leaves a LOGEMAIL row.

class TEmailAnexo
{
public:
    QString Caminho() const { return m_caminho; }
    // Also names the attachment after the path's file name while it has no name.
    void setCaminho(const QString &caminho);
    QString Nome;

private:
    QString m_caminho;
};

class TEmailDefault
{
public:
    QString CopiaOculta;
    QString RespostaAssunto;
    QString RespostaMensagem;
    QString Mensagem() const { return m_mensagem; }
    // Stores the message in paragraph form.
    void setMensagem(const QString &texto);
    QString EmailResposta;
    QString Assunto;
    QString Copia;
    std::vector<TEmailAnexo> Anexos;
    QString Para;

    // One LOGEMAIL row for this attempt; `anexos` as the caller gave them.
    void GravarLog(const QString &erro, const std::optional<QStringList> &anexos) const;

private:
    QString m_mensagem;
};

class TEmailTemplate
{
public:
    // Reads the sender from Email_From.txt, writing the default first when missing.
    explicit TEmailTemplate(const QString &pastaModelos);

    QString Corpo;
    QString Assunto;
    QString Para;
    const std::vector<TEmailAnexo> *Anexos = nullptr;
    QString CopiaOculta;
    QString Copia;
    QString Remetente;

    // The request body, members in the service's order, every value escaped.
    QString GerarJSON() const;
};

class TEmailSend
{
public:
    // Reads Config.txt, writing the default address first when missing.
    explicit TEmailSend(const QString &pasta);
    ~TEmailSend();

    bool Enviar(const TEmailDefault &email);
    void Execute();
    void DefinirResposta(const QString &resposta);

    QString EnderecoBase;
    QString Resposta;
    QString Resultado;
    QString PastaModelos;
    std::unique_ptr<TFrmEmailView> JanelaProgresso;
    std::unique_ptr<TEmailTemplate> Modelo;

    // The time the service has to answer; tests shorten it.
    static int TempoLimiteMs;
};

// Sends through the e-mail service; a missing templates folder is created.
// `motivo`, when given, receives why a mail did not go.
bool EnviarEmailServico(const QString &Para, const QString &Assunto, const QString &Mensagem,
                        const std::optional<QStringList> &Anexos = std::nullopt, QString *motivo = nullptr);

QString PastaModelosEmail();
QString FormaParagrafos(const QString &texto);
QString StringToBase64(const QString &texto);
QString ArquivoParaBase64(const QString &arquivo);
QString RemoverAcentosArquivo(const QString &texto);
