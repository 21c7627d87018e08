#pragma once

#include <QDialog>
#include <QList>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDM;

// The large view of one picture of the import window: the picture stretched
// over the window; a click on it or Esc closes.
class TFrm_FotosZoom : public QDialog
{
    Q_OBJECT

public:
    TFrm_FotosZoom(QWidget *parent, const QString &arquivo);
    QLabel *Imagem;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};

// The photo import window of one property: up to 20 slots filled with picture
// files, each turned, put first or named, then resized, marked and stored as
// photo N of the property.
class TFrm_Fotos : public QDialog
{
    Q_OBJECT

public:
    TFrm_Fotos(QWidget *parent, TDM &dm, int imovel, const QString &endereco);

    struct Slot
    {
        int numero = 0;
        QLabel *ImgFoto = nullptr;
        QLineEdit *EdtFoto = nullptr;   // the file; empty: an empty slot
        QLineEdit *edt = nullptr;       // "Nome": the photo's description
        QPushButton *BtnFoto = nullptr;
        QPushButton *BtnLimpa = nullptr;
        QPushButton *BtnTroca = nullptr;  // none in slot 1
        QPushButton *BtnGirarAntiHorario = nullptr;
        QPushButton *BtnGirarHorario = nullptr;
    };
    QList<Slot> Slots;

    QLabel *LblTitulo;
    QLabel *LblCodigo;
    QLabel *LblEndereco;
    QGroupBox *GrpImportar;  // "Ao Importar"
    QCheckBox *CBMarcaDagua;
    QCheckBox *CBRedimensionar;
    QPushButton *BtnImportar;
    QPushButton *BtnCarregar;
    QPushButton *BtnFechar;
    QLabel *PnlStatus;

    // The output file of slot N in the working folder: "FOTO0015.jpg" for
    // slot 1, "FOTO0015 (N-1).jpg" after.
    static QString NomeSaida(int imovel, int slot);
    QString PastaFotos() const;
    QString PastaGiradas() const;

    void CarregarFoto(Slot &s, const QString &arquivo);
    void BtnFotoClick(Slot &s);
    void BtnLimpaClick(Slot &s);
    void BtnTrocaClick(Slot &s);
    void BtnCarregarClick();
    void BtnImportarClick();
    void BtnFecharClick();
    void AtualizarBotaoImportar();
    void ZoomFoto(const Slot &s);
    // The rotation tasks of the "Processando..." window, on the slot whose
    // path box and picture box they are given.
    QString GirarFotoAntiHorario(QLineEdit *caminho, QLabel *imagem);
    QString GirarFotoHorario(QLineEdit *caminho, QLabel *imagem);
    // Registers "GIRAR_IMAGEM" and "GIRAR_IMAGEM_HORARIO" with the task runner.
    static void RegistrarTarefas();

    // What the window asks of the desktop; tests replace them.
    std::function<QString(const QString &pasta)> EscolherArquivo;
    std::function<QStringList(const QString &pasta)> EscolherArquivos;

signals:
    // After every import, stored or not: the registry reloads its photo tab
    // and marks the property for the site.
    void FotosImportadas();

protected:
    void reject() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QString girar(QLineEdit *caminho, QLabel *imagem, bool horario);
    Slot *slotDe(const QObject *controle);
    void lembrarPasta(const QString &arquivo);
    QString pastaDialogo() const;
    QString configuracao(const char *coluna) const;
    bool importar(QStringList &falhas, bool &semMarca);

    TDM &m_dm;
    int m_imovel;
    bool m_fecharSemPerguntar = false;
};
