#pragma once

#include "clients/AnexosCliente.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;
class TfrmEditor;

// The client registry's "Anexos" tab: the client's attached files listed
// from the file store, imported, replaced, deleted, opened in the editor
// (a document edited in the desktop's program is stored back under its
// number) and copied all into the user's working folder.
class AbaAnexosCliente : public QWidget
{
    Q_OBJECT

public:
    // `banco` is the attachments database's reference; `pastaUsuario` the
    // user's working folder (its "Anexos/" and "INI/" hold the files).
    AbaAnexosCliente(const QString &banco, const QString &pastaUsuario, QWidget *parent = nullptr);

    // The client whose files the tab shows (0: none).
    void DefinirCliente(int codigo, const QString &nome);
    int cliente() const { return m_cliente; }

    void TbAnexosShow();
    void TbAnexosHide();
    void SpeedButton7Click();
    void btnAlterarClick();
    void SpeedButton5Click();
    void GridDocumentosDblClick();
    void SpeedButton6Click();

    QString PastaAnexos() const;

    QLabel *LblCliente;
    QTableWidget *GridDocumentos;
    QPushButton *SpeedButton6;  // "Ver Pasta &Anexos"
    QPushButton *SpeedButton7;  // "&Importar Anexo"
    QPushButton *SpeedButton5;  // "Excluir Anexo"
    QPushButton *btnAlterar;    // "Atualizar Arquivo Selecionado"

    // What the tab asks of the desktop; tests replace them.
    std::function<QString()> EscolherArquivo;
    std::function<void(TfrmEditor &editor)> ExecutarEditor;

private:
    // The client's list from the store; nothing, after saying so, when it cannot be read.
    std::optional<QList<AnexosCliente::Anexo>> lerLista();
    int numeroSelecionado() const;
    void escolherEArmazenar(int numero, const QString &sucesso);
    bool temCliente() const { return m_cliente > 0; }

    QString m_banco;
    QString m_pastaUsuario;
    int m_cliente = 0;
    QString m_nome;
    QList<AnexosCliente::Anexo> m_anexos;
};
