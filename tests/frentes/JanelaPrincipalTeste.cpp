// The desktop front-end under the offscreen platform: the form's controls
// where it puts them, its tray menu, and that clicks, focus changes and the
// close box reach the model through its generic error display.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTimer>

#include "app/ArquivoTrava.h"
#include "app/UnPrincipal.h"
#include "frentes/qt/JanelaPrincipal.h"
#include "tests/fixtures/Dubles.h"
#include "tests/fixtures/InstalacaoTeste.h"
#include "tests/frentes/AplicacaoQt.h"

namespace {

// What one message box showed, compared field by field, so a case can list exactly the boxes it
// expects, in order.
struct CaixaVista {
    std::string titulo;
    std::string texto;
    QMessageBox::Icon icone;
    bool operator==(const CaixaVista&) const = default;
};

void PrintTo(const CaixaVista& caixa, std::ostream* saida)
{
    *saida << caixa.titulo << ": " << caixa.texto << " (" << caixa.icone << ")";
}

// Answers every message box as the operator pressing OK would, and keeps
// what each one showed.
class RespondeCaixas {
public:
    // A zero-interval timer fires whenever the event loop is idle, including the nested loop a
    // modal box runs. So a box opened during a click or a focus change is answered without
    // blocking the test.
    RespondeCaixas()
    {
        QObject::connect(&vigia_, &QTimer::timeout, &vigia_, [this] { Responder(); });
        vigia_.start(0);
    }

    std::vector<CaixaVista> vistas;

private:
    void Responder()
    {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa)
            return;
        vistas.push_back({caixa->windowTitle().toStdString(), caixa->text().toStdString(), caixa->icon()});
        // Pressing OK ends the box's own loop, so the code that opened the box goes on.
        caixa->button(QMessageBox::Ok)->click();
    }

    // Owned by the object, so the answering stops when it leaves scope; that is why each case
    // makes its own and reads only its own vistas.
    QTimer vigia_;
};

// The text a control shows, tried by type in this order. Widgets of any other type give an empty
// string, which the place table expects for those with no text.
QString TextoDe(const QWidget& controle)
{
    if (auto* rotulo = qobject_cast<const QLabel*>(&controle))
        return rotulo->text();
    if (auto* grupo = qobject_cast<const QGroupBox*>(&controle))
        return grupo->title();
    if (auto* botao = qobject_cast<const QAbstractButton*>(&controle))
        return botao->text();
    if (auto* edicao = qobject_cast<const QLineEdit*>(&controle))
        return edicao->text();
    return {};
}

// Replaces the hour's text key by key, as the operator types it.
void DigitarNaHora(JanelaPrincipal& janela, const QString& texto)
{
    // Selecting everything first makes the one Backspace clear the old text, so the keys that
    // follow replace it instead of adding to it.
    auto& edicao = *janela.findChild<QLineEdit*>("edtHoraAtualizacao");
    edicao.selectAll();
    QKeyEvent apagar(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(&edicao, &apagar);
    for (const QChar letra : texto) {
        // Key code 0 carrying the character as text, so the edit inserts it the way a typed key
        // would.
        QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(letra));
        QCoreApplication::sendEvent(&edicao, &tecla);
    }
}

class Janela : public ComAplicacaoQt<QApplication> {
protected:
    Janela()
    {
        janela.Observar(modelo);
        janela.Repintar();
    }

    // Throws with the control's name, so a missing or renamed control fails the test with a
    // message instead of a null dereference.
    template <class Controle = QWidget>
    Controle& Achar(const char* nome)
    {
        auto* controle = janela.findChild<Controle*>(QString(nome));
        if (!controle)
            throw std::runtime_error(std::string("controle ausente: ") + nome);
        return *controle;
    }

    void Digitar(const QString& texto) { DigitarNaHora(janela, texto); }

    // Processing events lets the show and the activation take effect before a test reads the
    // active window or moves the focus.
    void Ativar()
    {
        janela.show();
        janela.activateWindow();
        QCoreApplication::processEvents();
    }

    // Members are built in declaration order, so the clock, finalizer, installation and window all
    // exist before the model is given them, and the model is destroyed before the window.
    RelogioFixo relogio{DataHora::De(2013, 3, 25, 7, 5)};
    FinalizadorGravado finalizador;
    const InstalacaoTeste instalacao;
    JanelaPrincipal janela{[](int) {}};
    TfrmPrincipal modelo{janela, ServicosTeste(relogio, instalacao.Programa(), finalizador), {}};
};

}  // namespace

TEST_F(Janela, ControlesNoLugarComOsTextosDoFormulario)
{
    // Width or height 0: the label sizes itself to its text.
    struct Lugar {
        const char* nome;
        const char* pai;
        int esquerda, topo, largura, altura;
        const char* texto;
        bool visivel;
    };
    // The bevels start at -42 and, 380 wide, end at 338, the window's fixed width. lblAguarde and
    // Gauge1 are hidden until a run shows them.
    const Lugar lugares[] = {
        {"GroupBox1", nullptr, 8, 8, 321, 65, "Programação Diária", true},
        {"Label2", "GroupBox1", 27, 29, 0, 0, "Hora para Atualização:", true},
        {"edtHoraAtualizacao", "GroupBox1", 141, 25, 28, 21, "", true},
        {"SpinButton1", "GroupBox1", 171, 23, 20, 25, "", true},
        {"GroupBox2", nullptr, 8, 80, 321, 89, "Última Atualização", true},
        {"Label3", "GroupBox2", 12, 28, 0, 0, "Início:", true},
        {"lblInicioAtualizacao", "GroupBox2", 48, 28, 0, 0, "00/00/0000 00:00", true},
        {"Label1", "GroupBox2", 17, 60, 0, 0, "Final:", true},
        {"lblUltimaAtualizacao", "GroupBox2", 48, 60, 0, 0, "00/00/0000 00:00", true},
        {"lblResultadoAtualizacao", "GroupBox2", 180, 60, 0, 0, "", true},
        {"lblVersao", nullptr, 16, 184, 313, 0, "lblVersao", true},
        {"Bevel2", nullptr, -42, 208, 380, 0, "", true},
        {"lblAguarde", nullptr, 8, 210, 169, 28, "Aguarde...", false},
        {"Gauge1", nullptr, 184, 215, 151, 14, "", false},
        {"Bevel1", nullptr, -42, 238, 380, 0, "", true},
        {"BitBtn2", nullptr, 8, 246, 145, 25, "Atualizar as Comissões", true},
        {"BitBtn1", nullptr, 199, 246, 131, 25, "Minimizar", true},
    };
    for (const Lugar& lugar : lugares) {
        SCOPED_TRACE(lugar.nome);
        const QWidget& controle = Achar(lugar.nome);
        const QWidget& pai = lugar.pai ? Achar(lugar.pai) : janela;
        EXPECT_EQ(controle.parentWidget(), &pai);
        EXPECT_EQ(controle.pos(), QPoint(lugar.esquerda, lugar.topo));
        if (lugar.largura) {
            EXPECT_EQ(controle.width(), lugar.largura);
        }
        if (lugar.altura) {
            EXPECT_EQ(controle.height(), lugar.altura);
        }
        EXPECT_EQ(TextoDe(controle), QString(lugar.texto));
        // isHidden, not isVisible: the window is never shown here, so isVisible would be false for
        // every control, while isHidden reads only the control's own flag.
        EXPECT_EQ(!controle.isHidden(), lugar.visivel);
    }
    EXPECT_EQ(Achar<QLabel>("lblVersao").alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(Achar<QLineEdit>("edtHoraAtualizacao").maxLength(), 2);
}

TEST_F(Janela, FixaSoComMinimizarEComImagensProprias)
{
    EXPECT_EQ(janela.windowTitle(), "telmora Monitor Comissão");
    // Equal minimum and maximum sizes fix the window at 338 by 284, so it cannot be resized.
    EXPECT_EQ(janela.minimumSize(), QSize(338, 284));
    EXPECT_EQ(janela.maximumSize(), QSize(338, 284));
    EXPECT_TRUE(janela.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(janela.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(janela.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    for (const char* nome : {"BitBtn2", "BitBtn1", "SpinButton1Acima", "SpinButton1Abaixo"})
        EXPECT_FALSE(Achar<QAbstractButton>(nome).icon().isNull()) << nome;
    EXPECT_FALSE(Achar<QSystemTrayIcon>("TrayIcon1").icon().isNull());
}

TEST_F(Janela, FonteDoFormularioComGruposEmNegrito)
{
    // findChildren searches the whole tree, so controls inside the group boxes are checked too.
    // Widgets that are windows themselves, such as a popup menu, are skipped.
    for (const QWidget* controle : janela.findChildren<QWidget*>()) {
        if (controle->isWindow())
            continue;
        SCOPED_TRACE(controle->objectName().toStdString());
        EXPECT_EQ(controle->font().families().value(0), "MS Sans Serif");
        EXPECT_EQ(controle->font().pointSize(), 8);
        const bool grupo = qobject_cast<const QGroupBox*>(controle) != nullptr;
        EXPECT_EQ(controle->font().bold(), grupo);
    }
}

TEST_F(Janela, TabulacaoVaiDaHoraAosBotoes)
{
    QWidget* const inicio = &Achar("edtHoraAtualizacao");
    std::vector<QString> ordem;
    QWidget* atual = inicio;
    // Goes once around the focus chain from the hour edit, keeping only widgets that Tab can
    // reach. Labels and other widgets that take no focus are on the chain too.
    do {
        if (atual->focusPolicy() & Qt::TabFocus)
            ordem.push_back(atual->objectName());
        atual = atual->nextInFocusChain();
    } while (atual != inicio);
    EXPECT_EQ(ordem, (std::vector<QString>{"edtHoraAtualizacao", "BitBtn2", "BitBtn1", "btnExplicarNF"}));
}

TEST_F(Janela, MenuDaBandejaComOItemDeMinimizarOculto)
{
    auto& menu = Achar<QMenu>("PopupMenu1");
    const auto& bandeja = Achar<QSystemTrayIcon>("TrayIcon1");
    EXPECT_EQ(bandeja.contextMenu(), &menu);
    EXPECT_EQ(bandeja.toolTip(), "telmora Monitor Comissão");

    const QList<QAction*> itens = menu.actions();
    ASSERT_EQ(itens.size(), 5);
    EXPECT_EQ(itens[0]->text(), "&Abrir Monitor Comissão");
    EXPECT_TRUE(itens[0]->isVisible());
    EXPECT_EQ(itens[1]->text(), "&Minimizar Monitor de Comissão 2");
    EXPECT_FALSE(itens[1]->isVisible());
    EXPECT_EQ(itens[2]->text(), "E&xplicar NF...");
    EXPECT_TRUE(itens[2]->isVisible());
    EXPECT_TRUE(itens[3]->isSeparator());
    EXPECT_TRUE(itens[3]->isVisible());
    EXPECT_EQ(itens[4]->text(), "&Sair");
    EXPECT_TRUE(itens[4]->isVisible());
}

// The arrows step the typed hour through the model; a text that is no
// number fails in the model and reaches the generic error display.
TEST_F(Janela, SetasDaHoraPassamPeloModelo)
{
    struct Caso {
        const char* digitado;
        const char* seta;
        const char* resultado;
        std::vector<CaixaVista> caixas;
    };
    // "07" steps to "8" and "6", not "08" and "06": the stepped number is written without padding.
    // "x" is no integer, so the text stays as typed, and a Critical box under the window title
    // carries the conversion error.
    const Caso casos[] = {
        {"07", "SpinButton1Acima", "8", {}},
        {"07", "SpinButton1Abaixo", "6", {}},
        {"x",
         "SpinButton1Acima",
         "x",
         {{"telmora Monitor Comissão", "'x' is not a valid integer value", QMessageBox::Critical}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.digitado) + " " + caso.seta);
        Digitar(caso.digitado);
        ASSERT_EQ(modelo.edtHoraAtualizacao.Text, caso.digitado);
        // Made after typing and before the click, so it records only the boxes the arrow raises.
        const RespondeCaixas respostas;
        Achar<QAbstractButton>(caso.seta).click();
        EXPECT_EQ(Achar<QLineEdit>("edtHoraAtualizacao").text(), QString(caso.resultado));
        EXPECT_EQ(respostas.vistas, caso.caixas);
    }
}

// Leaving the hour runs its validation; refused or unreadable, the focus
// stays in the edit.
TEST_F(Janela, SaidaDaHoraValidadaMantemOFocoQuandoRecusada)
{
    struct Caso {
        const char* digitado;
        const char* focoFinal;
        std::vector<CaixaVista> caixas;
    };
    // 0 and 23, the ends of the range, pass, and the focus goes on to BitBtn2. 24 is refused with
    // a Warning box whose title differs from the error box's, and an empty text fails conversion.
    const Caso casos[] = {
        {"0", "BitBtn2", {}},
        {"23", "BitBtn2", {}},
        {"24",
         "edtHoraAtualizacao",
         {{"Aviso Do Sistema", "A hora para atualização deve estar entre 0 e 23h", QMessageBox::Warning}}},
        {"",
         "edtHoraAtualizacao",
         {{"telmora Monitor Comissão", "'' is not a valid integer value", QMessageBox::Critical}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.digitado);
        Ativar();
        // The window must be active for the focus change to reach the edit as a focus-out; the
        // assert ends the case early otherwise.
        ASSERT_EQ(QApplication::activeWindow(), &janela);
        Achar("edtHoraAtualizacao").setFocus(Qt::OtherFocusReason);
        Digitar(caso.digitado);
        const RespondeCaixas respostas;
        Achar("BitBtn2").setFocus(Qt::TabFocusReason);
        // Runs the pending events, and any box the validation opens, before the focus is read.
        QCoreApplication::processEvents();
        // The window's focus child: the one that has the focus once the
        // window is active again after the message box.
        ASSERT_NE(janela.focusWidget(), nullptr);
        EXPECT_EQ(janela.focusWidget()->objectName(), caso.focoFinal);
        EXPECT_EQ(respostas.vistas, caso.caixas);
    }
}

// The program's end destroys the window with the focus maybe in a refused
// hour: that is no leaving of the field, and asks nothing.
TEST_F(Janela, DestruidaComFocoNaHoraRecusadaNaoValida)
{
    const RespondeCaixas respostas;
    auto outra = std::make_unique<JanelaPrincipal>([](int) {});
    TfrmPrincipal outroModelo(*outra, ServicosTeste(relogio, instalacao.Programa(), finalizador), {});
    outra->Observar(outroModelo);
    outra->Repintar();
    outra->show();
    outra->activateWindow();
    QCoreApplication::processEvents();
    outra->findChild<QLineEdit*>("edtHoraAtualizacao")->setFocus(Qt::OtherFocusReason);
    DigitarNaHora(*outra, "24");

    outra.reset();
    EXPECT_TRUE(respostas.vistas.empty());
}

// The close box is an orderly close: FormClose deletes the resident
// monitor's lock file, and the event loop then does not run.
TEST_F(Janela, BotaoFecharRodaFormCloseEEncerra)
{
    instalacao.EscreverIniServidor("[Database]\r\n");
    const std::string dados = instalacao.PastaDados() + "/";
    // Made before the close, so that its absence afterwards shows FormClose removed it.
    CriarArquivoTrava(instalacao.Programa(), dados);

    Ativar();
    janela.close();

    bool lacoRodou = false;
    // A single shot at 0 would run on the first pass of a running loop and end it with 1. Executar
    // giving 0 while the flag stays false shows the loop ended without running it.
    QTimer::singleShot(0, &janela, [&lacoRodou] {
        lacoRodou = true;
        QCoreApplication::exit(1);
    });
    EXPECT_EQ(janela.Laco().Executar(), 0);
    EXPECT_FALSE(lacoRodou);
    EXPECT_FALSE(ExisteArquivoTrava(instalacao.Programa(), dados));
    EXPECT_FALSE(janela.isVisible());
}

// A request to end lets the handler that made it run on, message boxes
// included; the loop ends once the handler has returned.
TEST_F(Janela, PedidoDeFimEsperaOHandlerTerminar)
{
    const RespondeCaixas respostas;
    // Posted to run once the loop starts, so the request to end comes from inside a handler, and
    // the box after it must still show and be answered.
    QTimer::singleShot(0, &janela, [this] {
        janela.Laco().Encaminhar([this] {
            janela.EncerrarAplicacao();
            modelo.Mensagem("Depois do pedido", "Aviso do Sistema", Icone::Aviso);
        });
    });
    const LimiteDoLaco limite;
    EXPECT_EQ(janela.Laco().Executar(), 0);
    EXPECT_EQ(respostas.vistas,
              (std::vector<CaixaVista>{{"Aviso do Sistema", "Depois do pedido", QMessageBox::Warning}}));
}

// The gauge the previous phase left is not this phase's; once the phase has
// its own, the caption carries its counts and estimate, on at most the two
// lines between the bevels. After the run the caption is the model's again.
TEST_F(Janela, ProgressoDaFaseComContagemEEstimativa)
{
    auto& aguarde = Achar<QLabel>("lblAguarde");
    // Sets the model's label and gauge and repaints, as a phase step would; the gauge receives the
    // total first, then the count done.
    const auto mostrar = [this](const char* fase, int feitas, int total) {
        modelo.lblAguarde = {fase, true};
        modelo.Gauge1 = {total, feitas, true};
        janela.Repintar();
    };

    mostrar("Fase 6/9", 9, 9);
    EXPECT_EQ(aguarde.text(), "Fase 6/9");
    // At 0 done the caption shows 0% and no estimate; 1200 of 3000 is 40%, with the estimate after
    // it.
    mostrar("Fase 6/9", 0, 3000);
    EXPECT_EQ(aguarde.text(), "Fase 6/9: 0 de 3000 (0%)");
    mostrar("Fase 6/9", 1200, 3000);
    EXPECT_TRUE(aguarde.text().startsWith("Fase 6/9: 1200 de 3000 (40%), faltam cerca de "))
        << aguarde.text().toStdString();
    // A caption with bigger counts and a long estimate, word-wrapped at the label's width, must
    // still fit in the label's height.
    const QRect ocupado = QFontMetrics(aguarde.font())
                              .boundingRect(QRect(0, 0, aguarde.width(), 1000), Qt::TextWordWrap,
                                            "Fase 6/9: 12000 de 30000 (40%), faltam cerca de 59 min 59 s");
    EXPECT_LE(ocupado.height(), aguarde.height());
    EXPECT_TRUE(aguarde.isVisibleTo(&janela));

    modelo.lblAguarde.Visible = false;
    modelo.Gauge1.Visible = false;
    janela.Repintar();
    EXPECT_EQ(aguarde.text(), "Fase 6/9");
    EXPECT_FALSE(aguarde.isVisibleTo(&janela));
}

// Qt's own dialog texts speak the program's Portuguese.
TEST_F(Janela, RelatorioFechaComOBotaoEmPortugues)
{
    QString botao;
    // MostrarRelatorio blocks in a modal dialog, so its button is read and clicked from a timer
    // that runs inside the dialog's loop. The ASSERT there returns only from the lambda.
    QTimer::singleShot(0, &janela, [&botao] {
        auto* relatorio = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(relatorio, nullptr);
        QAbstractButton* fechar = relatorio->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close);
        botao = fechar->text();
        fechar->click();
    });
    janela.MostrarRelatorio("Explicação: NF 1", "texto");
    EXPECT_EQ(botao, "Fechar");
}
