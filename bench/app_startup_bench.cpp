// app_startup_bench [ROUNDS]: how fast the desktop program shows its first story.
//
// Each round starts three child processes of this program, one after the other:
// one shows an empty Qt main window; one runs the real application start-up
// through the program's own entry point (fonts, engine start, first story, main
// window); and one, the text floor, is a minimal Qt program that shows the story
// the application child has just shown in the edit the view reads in (the same
// font, margins and wrapping) and the same window size: as fast as Qt shows that
// text on this machine. Each
// child reports the moment its window first finished painting; the parent measures
// from just before it started the child, so that loading, static initialisation and
// Qt's own start-up are all counted. The application child also times
// "Regeneration" including the repaint of the view.
// Children run in a temporary directory, with their profile there too (the user's
// zoom and window size are not the bench's), headless unless a display is set.
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/my_vellmora_app.h"
#include "app/resource.h"
#include "framework/edit_view.h"
#include "framework/frame_wnd.h"
#include "framework/reading_text_edit.h"
#include "framework/win_app.h"

namespace {

constexpr int kDefaultRounds = 15;
constexpr int kRegenerations = 50;
// Where the application child leaves its first story for the text floor child:
// the window's width and height, the view's font, then the text.
const char kShownStoryFile[] = "shown_story.txt";

int64_t NowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Times kRegenerations "Regeneration" commands, each with the view repainted.
double MedianRegenerationMilliseconds() {
  CFrameWnd* frame = theApp.GetMainWnd();
  QWidget* viewport = frame->GetActiveView()->EditControl()->viewport();
  std::vector<double> times;
  for (int i = 0; i < kRegenerations; ++i) {
    int64_t start = NowNanoseconds();
    frame->RouteCommand(ID_REGENERATION);
    viewport->repaint();
    times.push_back((NowNanoseconds() - start) / 1e6);
  }
  return Median(times);
}

// Leaves the application's window size, view font and text for the text floor.
void WriteShownStory() {
  CFrameWnd* frame = theApp.GetMainWnd();
  QPlainTextEdit* edit = frame->GetActiveView()->EditControl();
  QFile file(kShownStoryFile);
  if (!file.open(QIODevice::WriteOnly)) return;
  QSize size = frame->Window()->size();
  file.write(QStringLiteral("%1 %2\n%3\n")
                 .arg(size.width())
                 .arg(size.height())
                 .arg(edit->font().toString())
                 .toUtf8());
  file.write(edit->toPlainText().toUtf8());
}

// Which child this process is; the probe is installed as its Qt application starts.
enum class Child { kNone, kEmptyWindow, kApplication, kTextFloor };
Child child = Child::kNone;
// The text floor's edit, once it is built.
QPointer<QPlainTextEdit> floorEdit;

// Reports the end of the first paint of the child's window (the empty window), its
// edit (the text floor) or the application's edit view, then ends the process.
class FirstPaintProbe : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || painting_ || !IsWatched(watched)) return false;
    painting_ = true;
    QCoreApplication::sendEvent(watched, event);
    int64_t shown = NowNanoseconds();
    double regeneration = 0;
    if (child == Child::kApplication) {
      WriteShownStory();
      regeneration = MedianRegenerationMilliseconds();
    }
    std::printf("%lld %.3f\n", static_cast<long long>(shown), regeneration);
    std::fflush(stdout);
    std::_Exit(0);
  }

 private:
  static bool IsWatched(QObject* watched) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) return false;
    if (child == Child::kEmptyWindow) return true;
    if (child == Child::kTextFloor) return floorEdit && widget == floorEdit->viewport();
    CFrameWnd* frame = theApp.GetMainWnd();
    return frame && frame->GetActiveView() &&
           widget == frame->GetActiveView()->EditControl()->viewport();
  }

  bool painting_ = false;
};

void InstallFirstPaintProbe() {
  if (child == Child::kNone) return;
  qApp->installEventFilter(new FirstPaintProbe(qApp));
}
Q_COREAPP_STARTUP_FUNCTION(InstallFirstPaintProbe)

// The application child starts as the program does, through the framework's entry
// point, with no command-line arguments.
int RunApplicationChild(char* program) {
  char* arguments[] = {program, nullptr};
  return RunApplication(1, arguments);
}

int RunEmptyWindowChild(int argc, char** argv) {
  QApplication qtApplication(argc, argv);
  QMainWindow window;
  window.setCentralWidget(new QWidget);
  window.resize(800, 600);
  window.show();
  return QApplication::exec();
}

// The text floor: the application child's story, font, wrapping and window size in
// a bare reading edit, whose margins are the view's.
int RunTextFloorChild(int argc, char** argv) {
  QApplication qtApplication(argc, argv);
  QFile file(kShownStoryFile);
  if (!file.open(QIODevice::ReadOnly)) return 1;
  QList<QByteArray> size = file.readLine().trimmed().split(' ');
  QFont font;
  font.fromString(QString::fromUtf8(file.readLine().trimmed()));
  QMainWindow window;
  floorEdit = new ReadingTextEdit;
  floorEdit->setFont(font);
  floorEdit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  floorEdit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  floorEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  floorEdit->setPlainText(QString::fromUtf8(file.readAll()));
  window.setCentralWidget(floorEdit);
  window.resize(size.value(0).toInt(), size.value(1).toInt());
  window.show();
  return QApplication::exec();
}

struct ChildResult {
  double startMilliseconds = 0;
  double regenerationMilliseconds = 0;
};

bool RunChildProcess(const QString& mode, const QString& workDir, ChildResult& result) {
  QProcess child;
  child.setWorkingDirectory(workDir);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), workDir);
  child.setProcessEnvironment(environment);
  int64_t start = NowNanoseconds();
  child.start(QCoreApplication::applicationFilePath(), {mode});
  if (!child.waitForFinished(60000)) return false;
  long long shown = 0;
  double regeneration = 0;
  QByteArray output = child.readAllStandardOutput();
  if (std::sscanf(output.constData(), "%lld %lf", &shown, &regeneration) != 2) return false;
  result.startMilliseconds = (shown - start) / 1e6;
  result.regenerationMilliseconds = regeneration;
  return true;
}

int RunParent(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRounds;
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QTemporaryDir workDir;
  std::vector<double> empty, story, floor, floorRatio, regeneration;
  for (int i = 0; i < rounds; ++i) {
    ChildResult e, a, f;
    if (!RunChildProcess("--child-empty", workDir.path(), e) ||
        !RunChildProcess("--child-app", workDir.path(), a) ||
        !RunChildProcess("--child-floor", workDir.path(), f)) {
      std::fprintf(stderr, "app_startup_bench: a child process failed\n");
      return 1;
    }
    empty.push_back(e.startMilliseconds);
    story.push_back(a.startMilliseconds);
    floor.push_back(f.startMilliseconds);
    floorRatio.push_back(a.startMilliseconds / f.startMilliseconds);
    regeneration.push_back(a.regenerationMilliseconds);
  }
  double emptyMedian = Median(empty), storyMedian = Median(story), floorMedian = Median(floor);
  QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  std::printf("platform: %s, rounds: %d (medians)\n",
              platform.isEmpty() ? "default" : platform.constData(), rounds);
  std::printf("empty Qt main window shown:   %8.2f ms\n", emptyMedian);
  std::printf("text floor shown:             %8.2f ms\n", floorMedian);
  std::printf("first story shown:            %8.2f ms  (%.2f x the empty window)\n", storyMedian,
              storyMedian / emptyMedian);
  // The ratio of each round's neighbouring runs, so that a change of the machine's
  // load between rounds counts as little as possible.
  std::printf("first story / text floor:     %8.2f  (median of the rounds' ratios)\n",
              Median(floorRatio));
  std::printf("Regeneration with repaint:    %8.3f ms\n", Median(regeneration));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "--child-app") {
    child = Child::kApplication;
    return RunApplicationChild(argv[0]);
  }
  if (argc > 1 && std::string_view(argv[1]) == "--child-floor") {
    child = Child::kTextFloor;
    return RunTextFloorChild(argc, argv);
  }
  if (argc > 1 && std::string_view(argv[1]) == "--child-empty") {
    child = Child::kEmptyWindow;
    return RunEmptyWindowChild(argc, argv);
  }
  return RunParent(argc, argv);
}
